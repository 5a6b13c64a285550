#!/usr/bin/env python3
"""Writes zip_legacy.zip: members packed with the PKZIP 1.x methods that no archiver on
Debian still makes: shrunk (1), reduced with factors 1 to 4 (2 to 5) and imploded (6,
all four dictionary/tree variants). The encoders follow PKWARE's APPNOTE; Info-ZIP unzip 6.0
and 7-Zip test the shrunk and imploded members. No unpacker here reads the reduced ones
(unzip is built without it, 7-Zip and unar lack it): they are checked only against our
own decoder. Usage: make_zip_legacy.py INPUT OUTPUT"""
import heapq
import struct
import sys
import zlib


class Bits:
    """LSB-first bit writer."""

    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, width):
        self.acc |= value << self.n
        self.n += width
        while self.n >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.n -= 8

    def code_msb_first(self, code, width):
        for i in range(width - 1, -1, -1):
            self.put((code >> i) & 1, 1)

    def done(self):
        if self.n:
            self.out.append(self.acc & 0xFF)
        return bytes(self.out)


# ---- shrink -------------------------------------------------------------------------

def shrink(data):
    codes = 1 << 13
    parent = [None] * codes
    char = [0] * codes
    table = {}
    bits = Bits()
    width = 9
    lowest = 257

    def emit(code):
        nonlocal width
        while code >= (1 << width):
            bits.put(256, width)
            bits.put(1, width)
            width += 1
        bits.put(code, width)

    def next_free(start):
        while start < codes and parent[start] is not None:
            start += 1
        return start

    def partial_clear():
        nonlocal lowest
        bits.put(256, width)
        bits.put(2, width)
        prefixes = {parent[c] for c in range(257, codes) if parent[c] is not None}
        for c in range(257, codes):
            if parent[c] is not None and c not in prefixes:
                del table[(parent[c], char[c])]
                parent[c] = None
        lowest = next_free(257)

    clears = 0
    w = data[0]
    for c in data[1:]:
        if (w, c) in table:
            w = table[(w, c)]
            continue
        emit(w)
        if lowest == codes:
            # Full: clear now, before this step's string is added (as unpackers expect).
            partial_clear()
            clears += 1
        parent[lowest] = w
        char[lowest] = c
        table[(w, c)] = lowest
        lowest = next_free(lowest + 1)
        w = c
    emit(w)
    assert clears > 0 and width == 13, (clears, width)
    return bits.done()


# ---- reduce -------------------------------------------------------------------------

def lz_matches(data, window, max_len, min_len):
    """Greedy LZ77: yields ('lit', byte) or ('match', distance, length)."""
    heads = {}
    i = 0
    while i < len(data):
        best_len, best_dist = 0, 0
        key = data[i:i + 3]
        if len(key) == 3:
            for j in reversed(heads.get(key, [])[-24:]):
                if i - j > window:
                    break
                n = 0
                while n < max_len and i + n < len(data) and data[j + n] == data[i + n]:
                    n += 1
                if n > best_len:
                    best_len, best_dist = n, i - j
        if best_len >= min_len:
            yield ('match', best_dist, best_len)
            step = best_len
        else:
            yield ('lit', data[i])
            step = 1
        for k in range(i, i + step):
            heads.setdefault(data[k:k + 3], []).append(k)
        i += step


def reduce(data, factor):
    mask = 0x7F >> (factor - 1)
    stage = bytearray()
    for t in lz_matches(data, 256 << factor, mask + 255 + 3, 4):
        if t[0] == 'lit':
            stage += b'\x90\x00' if t[1] == 0x90 else bytes([t[1]])
            continue
        _, dist, length = t
        d = dist - 1
        field = min(length - 3, mask)
        stage += bytes([0x90, ((d >> 8) << (8 - factor)) | field])
        if field == mask:
            stage.append(length - 3 - mask)
        stage.append(d & 0xFF)
    # Follower sets: the most frequent successors of each byte, at most 32.
    counts = [dict() for _ in range(256)]
    last = 0
    for c in stage:
        counts[last][c] = counts[last].get(c, 0) + 1
        last = c
    sets = [sorted(cs, key=lambda c: (-cs[c], c))[:32] for cs in counts]
    bits = Bits()
    for j in range(255, -1, -1):
        bits.put(len(sets[j]), 6)
        for c in sets[j]:
            bits.put(c, 8)
    last = 0
    for c in stage:
        s = sets[last]
        if not s:
            bits.put(c, 8)
        elif c in s:
            bits.put(0, 1)
            bits.put(s.index(c), max(1, (len(s) - 1).bit_length()))
        else:
            bits.put(1, 1)
            bits.put(c, 8)
        last = c
    return bits.done()


# ---- implode ------------------------------------------------------------------------

def code_lengths(freqs, limit=16):
    freqs = [f + 1 for f in freqs]
    while True:
        heap = [(f, i, [i]) for i, f in enumerate(freqs)]
        heapq.heapify(heap)
        depth = [0] * len(freqs)
        tie = len(freqs)
        while len(heap) > 1:
            f1, _, s1 = heapq.heappop(heap)
            f2, _, s2 = heapq.heappop(heap)
            for s in s1 + s2:
                depth[s] += 1
            heapq.heappush(heap, (f1 + f2, tie, s1 + s2))
            tie += 1
        if max(depth) <= limit:
            return depth
        freqs = [(f + 1) // 2 + 1 for f in freqs]


def shannon_fano_codes(lengths):
    order = sorted(range(len(lengths)), key=lambda s: lengths[s])  # stable
    codes = [0] * len(lengths)
    code, step, last = 0, 0, 0
    for s in reversed(order):
        code += step
        if lengths[s] != last:
            last = lengths[s]
            step = 1 << (16 - last)
        codes[s] = code >> (16 - lengths[s])
    return codes


def put_tree(bits, lengths):
    runs = []
    for ln in lengths:
        if runs and runs[-1][0] == ln and runs[-1][1] < 16:
            runs[-1][1] += 1
        else:
            runs.append([ln, 1])
    bits.put(len(runs) - 1, 8)
    for ln, n in runs:
        bits.put(((n - 1) << 4) | (ln - 1), 8)


def implode(data, big, literal_tree):
    low_bits = 7 if big else 6
    min_len = 3 if literal_tree else 2
    tokens = list(lz_matches(data, 8192 if big else 4096, min_len + 63 + 255, min_len))
    lit_f, len_f, dist_f = [0] * 256, [0] * 64, [0] * 64
    for t in tokens:
        if t[0] == 'lit':
            lit_f[t[1]] += 1
        else:
            dist_f[(t[1] - 1) >> low_bits] += 1
            len_f[min(t[2] - min_len, 63)] += 1
    trees = ([code_lengths(lit_f)] if literal_tree else []) + [code_lengths(len_f),
                                                                code_lengths(dist_f)]
    bits = Bits()
    for lengths in trees:
        put_tree(bits, lengths)
    codes = [shannon_fano_codes(t) for t in trees]
    lit = (trees[0], codes[0]) if literal_tree else None
    lens = (trees[-2], codes[-2])
    dists = (trees[-1], codes[-1])
    for t in tokens:
        if t[0] == 'lit':
            bits.put(1, 1)
            if lit:
                bits.code_msb_first(lit[1][t[1]], lit[0][t[1]])
            else:
                bits.put(t[1], 8)
            continue
        _, dist, length = t
        d = dist - 1
        bits.put(0, 1)
        bits.put(d & ((1 << low_bits) - 1), low_bits)
        hi = d >> low_bits
        bits.code_msb_first(dists[1][hi], dists[0][hi])
        ln = length - min_len
        sym = min(ln, 63)
        bits.code_msb_first(lens[1][sym], lens[0][sym])
        if sym == 63:
            bits.put(ln - 63, 8)
    return bits.done()


# ---- zip ----------------------------------------------------------------------------

def zip_archive(members):
    local, central = bytearray(), bytearray()
    for name, method, flags, original, packed in members:
        crc = zlib.crc32(original)
        fields = struct.pack('<HHHHHIIIHH', 10, flags, method, 0x6000, 0x5821, crc,
                             len(packed), len(original), len(name), 0)
        central += (b'PK\x01\x02' + struct.pack('<H', 10) + fields +
                    struct.pack('<HHHII', 0, 0, 0, 0x20, len(local)) + name.encode())
        local += b'PK\x03\x04' + fields + name.encode() + packed
    end = struct.pack('<4sHHHHIIH', b'PK\x05\x06', 0, 0, len(members), len(members),
                      len(central), len(local), 0)
    return bytes(local + central + end)


def main():
    data = open(sys.argv[1], 'rb').read()
    # Shrinking needs enough input to fill its table and clear it; the others take the
    # first 12000 bytes.
    members = [('SHRUNK.BIN', 1, 0, data, shrink(data))]
    head = data[:12000]
    for f in range(1, 5):
        members.append(('REDUCED%d.BIN' % f, 1 + f, 0, head, reduce(head, f)))
    for big in (False, True):
        for literal_tree in (False, True):
            flags = (2 if big else 0) | (4 if literal_tree else 0)
            members.append(('IMPL%d%d.BIN' % (big, literal_tree), 6, flags, head,
                            implode(head, big, literal_tree)))
    open(sys.argv[2], 'wb').write(zip_archive(members))


main()
