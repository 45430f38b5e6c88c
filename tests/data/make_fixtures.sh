#!/bin/sh
# Makes the small real MP3 and WMA files the tag-reader tests use (each < 20 KB).
# Run from anywhere: sh tests/data/make_fixtures.sh
# Needs ffmpeg and lame. The output is committed; rerun only to change a fixture.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

# A short two-tone signal, mono, so frames are not all silent.
ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1.5" \
   -f lavfi -i "sine=frequency=660:sample_rate=44100:duration=1.5" \
   -filter_complex amix=inputs=2 -ac 1 "$tmp/tone44.wav"
ff -i "$tmp/tone44.wav" -t 2.5 -af apad=whole_dur=2.5 "$tmp/tone44_long.wav"

# MPEG-1 Layer III, constant 64 kbit/s (lame writes an "Info" frame first).
lame --quiet -m m -b 64 "$tmp/tone44.wav" cbr64.mp3
# MPEG-1 Layer III, variable bitrate with a Xing header.
lame --quiet -m m -V 6 "$tmp/tone44_long.wav" vbr_xing.mp3
# MPEG-2 Layer III at 22050 Hz and MPEG-2.5 at 11025 Hz, no Xing frame.
lame --quiet -t -m m --resample 22.05 -b 32 "$tmp/tone44_long.wav" mpeg2_l3.mp3
lame --quiet -t -m m --resample 11.025 -b 16 "$tmp/tone44_long.wav" mpeg25_l3.mp3
# MPEG-2 Layer II at 24000 Hz, 64 kbit/s, mono.
ff -i "$tmp/tone44.wav" -ar 24000 -ac 1 -c:a mp2 -b:a 64k -f mp2 layer2.mp3
# Free format (bitrate index 0): the reader finds no frame it can measure.
lame --quiet -t -m m --freeformat -b 40 --resample 16 "$tmp/tone44.wav" freeformat.mp3
# ID3v1.1 with track and genre, after a constant-bitrate stream.
lame --quiet -t -m m -b 32 --id3v1-only --tt "Short Title" --ta "Some Artist" --tl "An Album" \
     --ty 2001 --tc "A comment" --tn 7 --tg Rock "$tmp/tone44.wav" id3v11.mp3
# Variable bitrate with both tags, as most files in a collection are (the benchmark copies it).
lame --quiet -m m -V 6 --add-id3v2 --pad-id3v2-size 256 --tt "Bench Title" --ta "Bench Artist" \
     --tl "Bench Album" --ty 2010 --tn 3 --tg Jazz "$tmp/tone44.wav" vbr_tagged.mp3

# WMA (wmav2) with title, author, album, year, genre, track and comment.
ff -i "$tmp/tone44.wav" -ac 1 -ar 22050 -c:a wmav2 -b:a 32k \
   -metadata title="Wma Title" -metadata artist="Wma Artist" -metadata album="Wma Album" \
   -metadata WM/Year=1999 -metadata genre=Jazz -metadata track=5 -metadata comment="Wma comment" \
   -f asf tagged.wma

ls -l vbr_tagged.mp3 cbr64.mp3 vbr_xing.mp3 mpeg2_l3.mp3 mpeg25_l3.mp3 layer2.mp3 freeformat.mp3 id3v11.mp3 tagged.wma
