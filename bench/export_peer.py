#!/usr/bin/env python3
"""The peer of the MP3 export in bench_export: the same work in one process with mutagen.

Reads a file of jobs, one JSON object a line: "source" (an MP3 file, or a WAVE file holding MP3
data), "output" and the tag's texts. For each job it takes the source's MPEG audio (the WAVE
file's data chunk; an MP3 file's bytes after an ID3 version 2 tag), writes it to the output and
puts an ID3 version 2.3 tag with the texts in front of it.

Run: python3 export_peer.py JOBS  (needs python3-mutagen)
"""

import json
import struct
import sys

from mutagen.id3 import COMM, ID3, TALB, TCON, TIT1, TIT2, TPE1, TPUB


def wave_mp3_data(data):
    at = 12
    while at + 8 <= len(data):
        chunk, size = struct.unpack_from("<4sI", data, at)
        if chunk == b"data":
            return data[at + 8 : at + 8 + size]
        at += 8 + size + (size & 1)
    raise ValueError("no data chunk")


def mp3_frames(data):
    if data[:3] == b"ID3" and len(data) >= 10:
        size = 0
        for byte in data[6:10]:
            size = size * 128 + (byte & 0x7F)
        return data[10 + size :]
    return data


def audio_of(path):
    with open(path, "rb") as source:
        data = source.read()
    if path.upper().endswith(".MP3"):
        return mp3_frames(data)
    return wave_mp3_data(data)


def encoding_of(text):
    """Latin-1 as the program writes it, UTF-16 for a text that Latin-1 cannot hold."""
    try:
        text.encode("latin-1")
        return 0
    except UnicodeEncodeError:
        return 1


def export(job):
    with open(job["output"], "wb") as output:
        output.write(audio_of(job["source"]))
    genre = "(12)" + job["genre"]
    tag = ID3()
    tag.add(TIT2(encoding=encoding_of(job["title"]), text=job["title"]))
    tag.add(TPE1(encoding=encoding_of(job["artist"]), text=job["artist"]))
    tag.add(TALB(encoding=encoding_of(job["album"]), text=job["album"]))
    tag.add(TCON(encoding=encoding_of(genre), text=genre))
    tag.add(TPUB(encoding=encoding_of(job["publisher"]), text=job["publisher"]))
    tag.add(COMM(encoding=encoding_of(job["comment"]), lang="eng", desc="", text=job["comment"]))
    tag.add(TIT1(encoding=0, text=job["species_number"]))
    tag.save(job["output"], v2_version=3)


def main():
    with open(sys.argv[1], encoding="utf-8") as jobs:
        for line in jobs:
            export(json.loads(line))


if __name__ == "__main__":
    main()
