#!/usr/bin/env python3
"""Writes arc_old_crunched.arc: one member each with ARC methods 5, 6 and 7 (the old
12-bit LZW "crunched" methods, which ARC 5.21 still extracts but no longer makes).
The encoder follows the published description of those methods; the archive is checked
with Debian's arc 5.21 (`arc t`), so the decoder is tested against a real archiver's
reading of the data. Usage: make_arc_crunched.py INPUT OUTPUT"""
import struct
import sys

NO_PRED = 0xFFFF
SLOTS = 4096


def crc16(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def rle(data):
    out = bytearray()
    i = 0
    while i < len(data):
        b = data[i]
        if b == 0x90:
            out += b'\x90\x00'
            i += 1
            continue
        n = 1
        while i + n < len(data) and data[i + n] == b and n < 255:
            n += 1
        if n >= 3:
            out += bytes([b, 0x90, n])
        else:
            out += bytes([b]) * n
        i += n
    return bytes(out)


class Table:
    def __init__(self, new_hash):
        self.new_hash = new_hash
        self.used = [False] * SLOTS
        self.next = [0] * SLOTS
        self.pred = [0] * SLOTS
        self.foll = [0] * SLOTS
        for c in range(256):
            self.add(NO_PRED, c)

    def hash(self, pred, foll):
        key = (pred + foll) & 0xFFFF
        if self.new_hash:
            return (key * 15073) & 0xFFF
        key |= 0x800
        return ((key * key) >> 6) & 0xFFF

    def add(self, pred, foll):
        slot = self.hash(pred, foll)
        if self.used[slot]:
            while self.next[slot]:
                slot = self.next[slot]
            free = (slot + 101) % SLOTS
            while self.used[free]:
                free = (free + 1) % SLOTS
            self.next[slot] = free
            slot = free
        self.used[slot] = True
        self.next[slot] = 0
        self.pred[slot] = pred
        self.foll[slot] = foll

    def find(self, pred, foll):
        slot = self.hash(pred, foll)
        if not self.used[slot]:
            return None
        while True:
            if self.pred[slot] == pred and self.foll[slot] == foll:
                return slot
            if not self.next[slot]:
                return None
            slot = self.next[slot]


def crunch(data, new_hash):
    table = Table(new_hash)
    codes = []
    additions = SLOTS - 256
    w = table.find(NO_PRED, data[0])
    for c in data[1:]:
        found = table.find(w, c)
        if found is not None:
            w = found
            continue
        codes.append(w)
        if additions:
            table.add(w, c)
            additions -= 1
        w = table.find(NO_PRED, c)
    codes.append(w)
    out = bytearray()
    for i in range(0, len(codes), 2):
        a = codes[i]
        if i + 1 < len(codes):
            b = codes[i + 1]
            out += bytes([a >> 4, ((a & 0xF) << 4) | (b >> 8), b & 0xFF])
        else:
            out += bytes([a >> 4, (a & 0xF) << 4])
    return bytes(out)


def member(name, method, original, packed):
    return (bytes([0x1A, method]) + name.encode().ljust(13, b'\0') +
            struct.pack('<IHHHI', len(packed), 0x5821, 0x6000, crc16(original), len(original)) +
            packed)


def main():
    original = open(sys.argv[1], 'rb').read()
    archive = (member('M5.TXT', 5, original, crunch(original, False)) +
               member('M6.TXT', 6, original, crunch(rle(original), False)) +
               member('M7.TXT', 7, original, crunch(rle(original), True)) + b'\x1a\x00')
    open(sys.argv[2], 'wb').write(archive)


main()
