#!/usr/bin/env python3
"""Writes the seeds of every fuzz/corpus-<name>/: generated ones, and copies or cuts of the
real files in tests/data (made by tests/data/make_fixtures.sh and make_id3v2_fixtures.sh).
Run from anywhere: python3 fuzz/make_seeds.py"""
import glob
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, '..', 'tests', 'data')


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


def fixture(name):
    with open(os.path.join(DATA, name), 'rb') as f:
        return f.read()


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


# Reader seeds: the real files, whole or cut to what the reader looks at.
id3v2_files = sorted(os.path.relpath(p, DATA) for p in glob.glob(os.path.join(DATA, 'id3v2', '*.mp3')))
for name in id3v2_files + ['vbr_tagged.mp3']:
    write('corpus-id3v2_roundtrip', os.path.basename(name), fixture(name))
    write('corpus-id3v2', os.path.basename(name), fixture(name))

v11 = fixture('id3v11.mp3')
write('corpus-id3v1', 'id3v11_end.bin', v11[-400:])
v10 = bytearray(v11[-128:])
v10[97:127] = b'A comment of all thirty chars.'  # no zero at 125: ID3v1.0, no track
write('corpus-id3v1', 'id3v10.bin', bytes(v10))
write('corpus-id3v1', 'only_tag.bin', b'TAG' + b'\xe9t\xe9' + bytes(122) + b'\x0c')
write('corpus-id3v1', 'short.bin', b'TAGx')

for name in ['cbr64.mp3', 'vbr_xing.mp3', 'mpeg2_l3.mp3', 'mpeg25_l3.mp3', 'layer2.mp3', 'freeformat.mp3']:
    write('corpus-mpeg', name, fixture(name))
write('corpus-mpeg', 'after_id3v2.mp3', fixture('vbr_tagged.mp3'))

wma = fixture('tagged.wma')
header_size = struct.unpack('<Q', wma[16:24])[0]
write('corpus-wma', 'tagged.wma', wma)
write('corpus-wma', 'header_only.wma', wma[:header_size])

# The scan reads whole files, each once as ".mp3" and once as ".wma".
for name in ['vbr_tagged.mp3', 'id3v11.mp3', 'cbr64.mp3', 'tagged.wma', 'id3v2/lame_v23.mp3', 'id3v2/mutagen_v24.mp3']:
    write('corpus-scan_file', os.path.basename(name), fixture(name))


# History seeds: titel.txt, album.txt and artist.txt, then the typed term, split at zero bytes.
def histories(titles, albums, artists, term):
    return b'\0'.join([titles, albums, artists, term])


write('corpus-search_history', 'typical.bin',
      histories(b"Love\r\nlove song\r\nZebra\r\n", b"Hits\r\n", b"The Cure\r\n\xc3\x89t\xc3\xa9\r\n", b"LOVE"))
write('corpus-search_history', 'odd_lines.bin',
      histories(b"one\ntwo\r\n\r\nbad\xff\r\r\nlast", b"\r", b"", b"\xc3\xa9t\xc3\xa9"))
write('corpus-search_history', 'duplicates.bin', histories(b"a\r\nA\r\nb\r\na\r\n", b"\xc3\x89\r\n\xc3\xa9\r\n", b"x", b"B"))


# Copy list seeds: the columns byte (title, album, artist: two bits each), the separator
# choice (";" "," ",;" tab blank '"' none), then the list.
def csv_list(title, album, artist, separator, text):
    return bytes([title | album << 2 | artist << 4, separator]) + text


write('corpus-copy_list_csv', 'title_artist.bin',
      csv_list(1, 0, 3, 2, b"alpha,x;lena\r\nBeta\r\n\r\nGamma Ray,;Zed\r\n\"Beta\",;Lena\r\nbeta,;\r\n"))
write('corpus-copy_list_csv', 'all_columns.bin',
      csv_list(1, 2, 3, 0, b"Alpha;First;Lena\nAlpha;Second;Other\r\xc9t\xe9;\xc9t\xe9;\na;b,c;x\"y;\"quoted\"\n"))
write('corpus-copy_list_csv', 'tabs.bin', csv_list(2, 0, 1, 3, b"Lena\tFirst\nZed\t\n\t\t\t\nLong title " + b"x" * 60 + b"\tL"))


# Export seeds: separator choice, marker choice, user field, then fifteen fields per song
# (title to original lyricist, then the file name) split at zero bytes.
def export_songs(separator, marker, user_field, songs):
    return bytes([separator, marker, user_field]) + b'\0'.join(b'\0'.join(song) for song in songs)


plain = [b"Lovesong", b"Disintegration", b"The Cure", b"1989", b"Rock", b"Composer", b"Publisher", b"3",
         b"(c)", b"comment", b"", b"", b"", b"", b"lovesong.mp3"]
hostile = [b"<b>bold</b> & \"more\"", b"a;b,c\r\nnext line", b"'\x01\x0d\x0a", b"19\"9", b"<!--", b"</td></tr>",
           b"]]>", b"\t7", b"\x85\x96\xe9", b"line\rbreak", b"<script>x</script>", b"&amp;", b"#", b"''", b"a<b>.mp3"]
write('corpus-exports', 'plain.bin', export_songs(0, 0, 1, [plain]))
write('corpus-exports', 'hostile.bin', export_songs(1, 1, 5, [plain, hostile]))
write('corpus-exports', 'markers.bin', export_songs(4, 2, 7, [hostile, hostile]))



# SQL script seeds: the catalogue export's fields (two bytes, a bit a field), the user
# field, then the songs as for the exports; runs of control bytes longer than one call
# of char() takes, and a song without a title.
def sql_songs(fields, user_field, songs):
    return struct.pack('<H', fields) + bytes([user_field]) + b'\0'.join(b'\0'.join(song) for song in songs)


runs = [b"t", b"\t" * 130, b"\x1f" * 128, b"", b"\x01" * 127 + b"x", b"", b"", b"\n", b"\t" * 255, b"\tx" * 127 + b"\t",
        b"\x7f", b"x\x1f" * 25, b"", b"\r\n" * 64, b"\t" * 250]
untitled = [b"\t \x01"] + plain[1:]
write('corpus-sql_script', 'plain.bin', sql_songs(0x7fff, 1, [plain]))
write('corpus-sql_script', 'hostile.bin', sql_songs(0x0287, 9, [hostile, plain]))
write('corpus-sql_script', 'runs.bin', sql_songs(0x7fff, 7, [runs, untitled, runs]))

# Large-load seeds: two bytes of records beyond 4096, then a pattern repeated over the file.
write('corpus-catalogue_load', 'songs.bin', bytes([0, 0]) + b''.join(songs))
write('corpus-catalogue_load', 'one_more.bin', bytes([1, 0]) + songs[0])
write('corpus-catalogue_load', 'shifted.bin', bytes([255, 3]) + songs[2][:700])
write('corpus-catalogue_load', 'full_lengths.bin', bytes([7, 0]) + b'\xff' * 97)
