BUILD ?= build
# Parallel build and test jobs; `make test JOBS=4` on a shared machine. The tests that load
# the machine on purpose start as many busy loops as TUNARIS_JOBS says.
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench fuzz check-asan check-tsan clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/tunaris

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen TUNARIS_JOBS=$(JOBS) ctest --output-on-failure -j $(JOBS)

bench: deps
	JOBS=$(JOBS) bench/run

# The core tests under AddressSanitizer and UndefinedBehaviorSanitizer, with the
# developers' console that the tag tests run. The first report of either fails the test
# that ran into it (the build makes UBSan halt; the options say so again and add the stack).
check-asan: deps
	@test -f build-asan/build.ninja || cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTUNARIS_SANITIZE=ON
	@cmake --build build-asan -j $(JOBS) --target platform_tests tags_tests catalogue_tests export_tests core_tests tunaris-probe
	cd build-asan && TUNARIS_JOBS=$(JOBS) UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS) -R '^(platform|tags|catalogue|export|core)\.'

# The catalogue and core tests, the scan's reader threads among them, and the tags layer's
# failure reports from other threads, under ThreadSanitizer; a reported race fails the
# test that ran into it. Reports go to build-tsan/tsan-report.*
# (a test may be capturing standard error) and are shown at the end.
check-tsan: deps
	@test -f build-tsan/build.ninja || cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTUNARIS_TSAN=ON
	@cmake --build build-tsan -j $(JOBS) --target catalogue_tests core_tests tags_tests
	@rm -f build-tsan/tsan-report.*
	@cd build-tsan && TUNARIS_JOBS=$(JOBS) TSAN_OPTIONS="halt_on_error=1 log_path=$(CURDIR)/build-tsan/tsan-report" \
		ctest --output-on-failure -j $(JOBS) -R '^(catalogue\.|core\.|tags\.FailureReporter\.)'; status=$$?; cat tsan-report.* 2>/dev/null; exit $$status

# One libFuzzer program per fuzz/*.cpp (clang), with AddressSanitizer and UBSan.
fuzz: deps
	@scripts/install-deps clang
	@test -f build-fuzz/build.ninja || CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNARIS_FUZZ=ON
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz build-bench
