#pragma once
// The byte streams under the readers: a POSIX file with a read buffer, and memory.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

enum TSeekOrigin {
    soBeginning,
    soCurrent,
    soEnd
};

class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to n bytes; fewer only at the end of the stream. Throws EReadError on I/O errors.
    virtual size_t Read(void* buffer, size_t n) = 0;
    // Writes n bytes or throws EWriteError.
    virtual size_t Write(const void* buffer, size_t n) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual int64_t Size() = 0;
    // Truncates or extends; the position is kept (clamped to the new size).
    virtual void SetSize(int64_t size) = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, soBeginning); }
    // Exactly n bytes or EReadError / EWriteError.
    void ReadBuffer(void* buffer, size_t n);
    void WriteBuffer(const void* buffer, size_t n);
    // Copies count bytes from source's position (count 0: the whole source from its start).
    int64_t CopyFrom(TStream& source, int64_t count);
};

enum class TFileMode {
    Read,
    ReadWrite,
    Create
};

class TFileStream : public TStream {
public:
    // Throws EFOpenError when the file cannot be opened (or created, for Create).
    TFileStream(const std::string& fileName, TFileMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    size_t Read(void* buffer, size_t n) override;
    size_t Write(const void* buffer, size_t n) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    void SetSize(int64_t size) override;

    int Handle() const { return fd_; }
    const std::string& FileName() const { return fileName_; }
    // Read system calls made so far (for benchmarks).
    uint64_t ReadCalls() const { return readCalls_; }

private:
    void dropBuffer();

    int fd_ = -1;
    std::string fileName_;
    int64_t pos_ = 0; // logical position
    int64_t sizeAtOpen_ = 0;
    int64_t size_ = -1;              // known size, -1 when it must be asked again
    std::unique_ptr<uint8_t[]> buf_; // bytes of the file from bufStart_, allocated on first read
    int64_t bufStart_ = 0;
    size_t bufLen_ = 0;
    uint64_t readCalls_ = 0;
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> data) : data_(std::move(data)) {}
    size_t Read(void* buffer, size_t n) override;
    size_t Write(const void* buffer, size_t n) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return static_cast<int64_t>(data_.size()); }
    void SetSize(int64_t size) override;

    std::vector<uint8_t>& Data() { return data_; }
    const std::vector<uint8_t>& Data() const { return data_; }

private:
    std::vector<uint8_t> data_;
    int64_t pos_ = 0;
};
