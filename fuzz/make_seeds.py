#!/usr/bin/env python3
"""Writes the generated seeds of fuzz/corpus-catalogue_file, -settings_file and -search.
The ID3v2 seeds are copies of tests/data/id3v2/*.mp3 and tests/data/vbr_tagged.mp3."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def short_string(b, cap):
    b = b[:cap]
    return bytes([len(b)]) + b + bytes(cap - len(b))


def record(path, title, album, artist, year=b"", secs=0, size=0, date=0.0, genre=b"", bitrate=128, rate=44100):
    r = short_string(path, 255) + short_string(title, 50) + short_string(album, 50) + short_string(artist, 50)
    r += short_string(year, 4) + bytes(2) + struct.pack('<i', secs) + bytes(4) + struct.pack('<q', size)
    r += struct.pack('<d', date) + short_string(genre, 50) + short_string(b"Composer", 50)
    r += short_string(b"Publisher", 50) + short_string(b"3", 50) + short_string(b"(c)", 255)
    r += short_string(b"comment", 255) + short_string(b"", 50) * 4 + struct.pack('<ii', bitrate, rate)
    assert len(r) == 1368
    return r


def write(folder, name, data):
    os.makedirs(os.path.join(HERE, folder), exist_ok=True)
    with open(os.path.join(HERE, folder, name), 'wb') as f:
        f.write(data)


songs = [record(b"/m/Cure/Lovesong.mp3", b"Lovesong", b"Disintegration", b"The Cure", b"1989", 209, 3400000, 45000.5, b"Rock"),
         record(b"/m/Jones/I Love You.mp3", b"I Love You", b"Hits", b"Jones", b"", 180, 2900000, 44000.25, b"Pop"),
         record("/m/Été/Été.mp3".encode(), "Été".encode('cp1252'), b"", b"\xc9t\xe9", b"20", 61, 1, 0.0, b"", 320, 48000)]
write('corpus-catalogue_file', 'empty.db', b'')
write('corpus-catalogue_file', 'one.db', songs[0])
write('corpus-catalogue_file', 'three.db', b''.join(songs))
write('corpus-catalogue_file', 'wrong_size.db', songs[0] + b'x')
odd = bytearray(songs[1])
odd[0], odd[256], odd[409] = 255, 200, 9  # length bytes beyond the capacity
write('corpus-catalogue_file', 'odd_lengths.db', bytes(odd) + songs[2])

# Settings seeds: the file, a zero byte, the value the harness writes.
write('corpus-settings_file', 'typical.ini',
      b"[Tunarisformular]\r\nSektionVorhanden=1\r\nTitel=Love\r\nTitelI=-1\r\nN10results1=1\r\nMaxErg=100\r\n"
      b"[Check]\r\nWroteSuccesful=1\r\n[Verzeichnisse]\r\nLastUsed=/home/u/Music/\r\n"
      b"[DurationSettings]\r\nUseDuration=0\r\nMinStart=0\r\n\x00new value")
write('corpus-settings_file', 'quoted.ini',
      b"\xef\xbb\xbf[A]\nk=\"/music/x \"\nq=\"\"\"\nr=\"\"quoted\"\"\n; comment\n# another\n[b]\nx = 1 \n\x00 both ends ")
write('corpus-settings_file', 'odd_names.ini',
      b"[Sec\xef\xbb\xbftion]\r\n\xef\xbb\xbfkey=v\r\nk\xff=\xfe\xfd\r\n[]\r\n=empty key\r\nnovalue\r\n[unclosed\r\nz=1\x00\"")
write('corpus-settings_file', 'no_value.ini', b"[Stil]\nStilnummer=4\n")


# Search seeds: flags, mode, limit, user field, duration byte, then lines: four terms
# and four lines per song (title, artist, album, path).
def search(flags, mode, limit, user_field, duration, terms, tracks):
    lines = list(terms)
    for t in tracks:
        lines += list(t)
    return bytes([flags, mode, limit, user_field, duration]) + b"\n".join(lines)


tracks = [(b"Lovesong", b"The Cure", b"Disintegration", b"a"), (b"I Love You", b"Jones", b"Hits", b"b"),
          (b"GLOVES", b"Smith", b"Hands", b"c"), (b"Rupert", b"Bear", b"Kids", b"d"),
          (b"\xc9t\xe9", b"\xc9t\xe9", b"x", b"e"), (b"the wall", b"Floyd", b"Wall", b"f"),
          (b"The Wall", b"Floyd", b"Wall", b"g")]
write('corpus-search', 'wildcard.bin', search(16, 0, 20, 0, 0, [b"*LOVE*", b"", b"", b""], tracks))
write('corpus-search', 'anyposition.bin', search(1, 0, 20, 1, 0, [b"love", b"", b"", b""], tracks))
write('corpus-search', 'soundex.bin', search(8 | 2, 0, 10, 2, 1 | (2 << 1) | (8 << 4), [b"Robert", b"Bear", b"", b""], tracks))
write('corpus-search', 'regex.bin', search(32, 0, 5, 5, 0, [b"^[Tt]he", b"", b"W.ll", b""], tracks))
write('corpus-search', 'covers.bin', search(4, 1, 30, 0, 0, [b"", b"", b"", b""], tracks))
write('corpus-search', 'duplicates.bin', search(0, 4, 30, 7, 0, [b"", b"Floyd", b"", b""], tracks))
write('corpus-search', 'list.bin', search(0, 3, 30, 0, 0, [b"The", b"", b"", b""], tracks))
