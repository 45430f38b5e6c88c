#!/bin/sh
# Makes the small real ID3v2-tagged MP3 files of the ID3v2 reader tests (tests/data/id3v2/).
# Run from anywhere: sh tests/data/make_id3v2_fixtures.sh
# Needs ffmpeg, lame, id3v2, mid3v2 and python3-mutagen. The output is committed.
set -eu
cd "$(dirname "$0")"
out=id3v2
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
PY=/usr/bin/python3

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

# A quarter second of tone, mono, 32 kbit/s: about 1 KB of audio per file.
ff -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=0.25" -ac 1 "$tmp/tone.wav"
lame --quiet -t -m m -b 32 "$tmp/tone.wav" "$tmp/plain.mp3"

# lame's own tag writer (ID3v2.3 with padding).
lame --quiet -t -m m -b 32 --id3v2-only --tt "Lame Title" --ta "Lame Artist" --tl "Lame Album" \
     --ty 1999 --tn 7 --tg "Jazz" --tc "lame comment" "$tmp/tone.wav" "$out/lame_v23.mp3"

# ffmpeg's muxer in both versions, with text outside Latin-1.
ff -i "$tmp/plain.mp3" -c copy -id3v2_version 3 -write_xing 0 \
   -metadata title="Ünïcode Тест" -metadata artist="FF Artist" -metadata album="FF Album" \
   -metadata date=2004 -metadata genre="Pop" -metadata track="2/9" -metadata composer="FF Composer" \
   "$out/ffmpeg_v23.mp3"
ff -i "$tmp/plain.mp3" -c copy -id3v2_version 4 -write_xing 0 \
   -metadata title="FF Four" -metadata artist="Ärtist" -metadata album="FF Album 4" \
   -metadata date=2010 -metadata genre="Rock" -metadata track=4 -metadata publisher="FF Label" \
   "$out/ffmpeg_v24.mp3"

# id3lib's command-line tool (ID3v2.3).
cp "$tmp/plain.mp3" "$out/id3lib_v23.mp3"
id3v2 -2 -t "Id3lib Title" -a "Id3lib Artist" -A "Id3lib Album" -y 1987 -T 11 -g 17 \
      -c "id3lib comment" "$out/id3lib_v23.mp3"

# mutagen's command-line tool (ID3v2.4).
cp "$tmp/plain.mp3" "$out/mid3v2_v24.mp3"
mid3v2 -t "Mid Title" -a "Mid Artist" -A "Mid Album" -y 2020 -T 5 -g "Trance" \
       --COMM "mid comment" "$out/mid3v2_v24.mp3"

# mutagen's API: every text encoding, a comment in another language, a picture,
# a rating with a play counter, private data, user text and a user URL.
for v in 3 4; do
  cp "$tmp/plain.mp3" "$out/mutagen_v2$v.mp3"
  "$PY" - "$out/mutagen_v2$v.mp3" "$v" <<'PYEOF'
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TCON, TRCK, TCOM, TCOP, TPUB, COMM, APIC, POPM, PRIV, TXXX, WXXX, TOPE, TOAL, TOLY, Encoding
path, version = sys.argv[1], int(sys.argv[2])
t = ID3()
t.add(TIT2(encoding=Encoding.UTF16, text="Mutagen Title €"))
t.add(TPE1(encoding=Encoding.LATIN1, text="Mutagen Artist"))
t.add(TALB(encoding=Encoding.UTF16BE if version == 4 else Encoding.UTF16, text="Mutagen Album"))
t.add(TCON(encoding=Encoding.UTF8 if version == 4 else Encoding.LATIN1, text="(13)Pop"))
t.add(TRCK(encoding=Encoding.LATIN1, text="3/12"))
t.add(TCOM(encoding=Encoding.UTF16, text="Compöser"))
t.add(TCOP(encoding=Encoding.LATIN1, text="2001 Someone"))
t.add(TPUB(encoding=Encoding.LATIN1, text="Label"))
t.add(TOPE(encoding=Encoding.LATIN1, text="Orig Artist"))
t.add(TOAL(encoding=Encoding.LATIN1, text="Orig Album"))
t.add(TOLY(encoding=Encoding.LATIN1, text="Orig Lyricist"))
t.add(COMM(encoding=Encoding.UTF16, lang="deu", desc="", text="Deutscher Kommentar"))
t.add(COMM(encoding=Encoding.LATIN1, lang="eng", desc="extra", text="described comment"))
t.add(APIC(encoding=Encoding.LATIN1, mime="image/png", type=3, desc="cover",
           data=b"\x89PNG\r\n\x1a\n" + bytes(range(256)) * 2))
t.add(POPM(email="someone@example.org", rating=196, count=42))
t.add(PRIV(owner="owner.example", data=b"\x00\x01\x02\xff"))
t.add(TXXX(encoding=Encoding.UTF16, desc="MOOD", text="calm"))
t.add(WXXX(encoding=Encoding.LATIN1, desc="", url="http://example.org/"))
if version == 3:
    from mutagen.id3 import TYER
    t.add(TYER(encoding=Encoding.LATIN1, text="1995"))
else:
    from mutagen.id3 import TDRC
    t.add(TDRC(encoding=Encoding.LATIN1, text="1995"))
t.save(path, v2_version=version, padding=lambda info: 300)
PYEOF
done
