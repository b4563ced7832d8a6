#!/usr/bin/env python3
# Writes the BMP fixtures of the bitmap tests, byte by byte (struct only, no
# image library), so PIL can read them independently of our reader.
# Run from this folder: python3 gerar.py
import struct

def fileheader(total, offbits):
    return b'BM' + struct.pack('<IHHI', total, 0, 0, offbits)

def info40(w, h, bpp, comp=0, clrused=0, imgsize=0):
    return struct.pack('<IiiHHIIiiII', 40, w, h, 1, bpp, comp, imgsize, 2835, 2835, clrused, 0)

def v4(w, h, bpp, comp, masks):
    # BITMAPV4HEADER: the 40 bytes, four masks, colour space type, 36 bytes of
    # end points and three gammas.
    return info40(w, h, bpp, comp)[:0] + struct.pack('<IiiHHIIiiII', 108, w, h, 1, bpp, comp, 0, 2835, 2835, 0, 0) + \
        struct.pack('<IIII', *masks) + b'sRGB' + bytes(48)

def palette(entries):
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in entries)

def rows(pixel_rows, bpp):
    # pixel_rows: list of bytes objects (already packed per row), padded here.
    out = b''
    for r in pixel_rows:
        out += r + bytes((-len(r)) % 4)
    return out

def bmp(info, pal, data, extra_gap=b''):
    off = 14 + len(info) + len(pal) + len(extra_gap)
    return fileheader(off + len(data), off) + info + pal + extra_gap + data

def pack_bits(bits):
    out = bytearray()
    for i in range(0, len(bits), 8):
        v = 0
        for k, b in enumerate(bits[i:i + 8]):
            v |= b << (7 - k)
        out.append(v)
    return bytes(out)

def pack_nibbles(ns):
    out = bytearray()
    for i in range(0, len(ns), 2):
        hi = ns[i]
        lo = ns[i + 1] if i + 1 < len(ns) else 0
        out.append(hi << 4 | lo)
    return bytes(out)

files = {}

# 1 bit, 13 x 3, bottom-up; the pattern differs in every row.
bits = [[(x * (y + 1) + y) % 3 == 0 for x in range(13)] for y in range(3)]
data1 = rows([pack_bits([int(b) for b in r]) for r in bits], 1)
files['1bit_pretobranco.bmp'] = bmp(info40(13, 3, 1, clrused=2), palette([(0, 0, 0), (255, 255, 255)]), data1)
files['1bit_brancopreto.bmp'] = bmp(info40(13, 3, 1, clrused=2), palette([(255, 255, 255), (0, 0, 0)]), data1)
# No palette at all: set bits are black.
files['1bit_sempaleta.bmp'] = bmp(info40(13, 3, 1), b'', data1)

# 4 bits, 5 x 3 (odd width), bottom-up, 16 colours.
pal16 = [((i * 17) & 255, (255 - i * 13) & 255, (i * 71) & 255) for i in range(16)]
n4 = [[(x + 5 * y) % 16 for x in range(5)] for y in range(3)]
files['4bit_impar.bmp'] = bmp(info40(5, 3, 4, clrused=16), palette(pal16), rows([pack_nibbles(r) for r in n4], 4))

# 8 bits, 7 x 4, top-down, 256 colours.
pal256 = [((i * 7) & 255, (i * 29 + 3) & 255, (255 - i) & 255) for i in range(256)]
i8 = [[(x * 37 + y * 11) % 256 for x in range(7)] for y in range(4)]
files['8bit_topo.bmp'] = bmp(info40(7, -4, 8, clrused=256), palette(pal256), rows([bytes(r) for r in i8], 8))
# 8 bits, 4 x 2, a palette of 3 entries and an index past it.
files['8bit_paleta3.bmp'] = bmp(info40(4, 2, 8, clrused=3), palette([(200, 10, 20), (10, 200, 30), (40, 50, 210)]),
                                rows([bytes([0, 1, 2, 0]), bytes([2, 1, 0, 9])], 8))

# 24 bits, 3 x 2, bottom-up (rows padded to 12 bytes); and the same, top-down,
# and mirrored by a negative width.
px24 = [[(255, 0, 0), (0, 255, 0), (0, 0, 255)], [(10, 20, 30), (128, 128, 128), (250, 251, 252)]]
def rgb_row(r):
    return b''.join(struct.pack('<BBB', b, g, rr) for (rr, g, b) in r)
d24 = rows([rgb_row(r) for r in px24], 24)
files['24bit_baixo.bmp'] = bmp(info40(3, 2, 24), b'', d24)
files['24bit_topo.bmp'] = bmp(info40(3, -2, 24), b'', d24)
files['24bit_espelhado.bmp'] = bmp(info40(-3, 2, 24), b'', d24)

# 32 bits, 2 x 2, with an alpha byte.
d32 = rows([struct.pack('<BBBB', 1, 2, 3, 4) + struct.pack('<BBBB', 50, 60, 70, 80),
            struct.pack('<BBBB', 200, 150, 100, 255) + struct.pack('<BBBB', 0, 0, 0, 0)], 32)
files['32bit.bmp'] = bmp(info40(2, 2, 32), b'', d32)
# 32 bits with bit fields in a version 4 header (A R G B masks).
files['32bit_campos.bmp'] = bmp(v4(2, 2, 32, 3, (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)), b'', d32)

# 16 bits, 4 x 1: 5-5-5 without bit fields, then 5-6-5 with bit fields after a
# 40-byte header (the three masks where a palette would be).
d16 = rows([struct.pack('<HHHH', 0x7FFF, 0x0421, 0x7C00, 0x0000)], 16)
files['16bit_555.bmp'] = bmp(info40(4, 1, 16), b'', d16)
d565 = rows([struct.pack('<HHHH', 0xFFFF, 0x0821, 0xF800, 0x07E0)], 16)
files['16bit_565.bmp'] = bmp(info40(4, 1, 16, comp=3), struct.pack('<III', 0xF800, 0x07E0, 0x001F), d565)

# RLE8, 6 x 3, bottom-up: runs, an absolute run of odd length (padded), end
# of line and end of bitmap.
palrle = [(255, 255, 255), (0, 0, 0), (255, 0, 0), (0, 0, 255), (0, 255, 0)]
rle = bytes([3, 1, 3, 2, 0, 0,            # row 0: 1 1 1 2 2 2
             0, 3, 4, 3, 1, 0, 2, 4, 0, 0,  # row 1: absolute 4 3 1, then 4 4
             6, 3, 0, 1])                 # row 2: 3 x 6, end of bitmap
files['rle8.bmp'] = bmp(info40(6, 3, 8, comp=1, clrused=5), palette(palrle), rle)
# RLE8 with deltas, one pointing past the last row.
rle_d = bytes([2, 1, 0, 2, 2, 1, 1, 2, 0, 0,  # row 0: 1 1, delta (2,1) -> (4,1), 2
               0, 2, 0, 200, 5, 4, 0, 1])    # delta past the bottom, then a run there
files['rle8_delta.bmp'] = bmp(info40(6, 3, 8, comp=1, clrused=5), palette(palrle), rle_d)

# Refused files.
files['rle4.bmp'] = bmp(info40(4, 1, 4, comp=2, clrused=16), palette(pal16), bytes([4, 0x12, 0, 1]))
files['compressao4.bmp'] = bmp(info40(2, 2, 24, comp=4), b'', d24)
files['bits2.bmp'] = bmp(info40(4, 1, 2), b'', bytes(4))
core = struct.pack('<IHHHH', 12, 3, 2, 1, 24)
files['nucleo12.bmp'] = fileheader(14 + 12 + len(d24), 26) + core + d24
files['sem_bm.bmp'] = b'XY' + files['24bit_baixo.bmp'][2:]
files['largura_intmin.bmp'] = bmp(struct.pack('<IiiHHIIiiII', 40, -2**31, 1, 1, 24, 0, 0, 0, 0, 0, 0), b'', bytes(4))
files['enorme.bmp'] = bmp(info40(32768, 32768, 1, clrused=2), palette([(0, 0, 0), (255, 255, 255)]), bytes(64))
files['linhas_curtas.bmp'] = files['24bit_baixo.bmp'][:-5]
files['paleta_alem.bmp'] = fileheader(14 + 40 + 8, 14 + 40 + 1024) + info40(2, 2, 8, clrused=256) + bytes(8)
files['cabecalho_curto.bmp'] = files['24bit_baixo.bmp'][:14 + 30]

for name, data in files.items():
    with open(name, 'wb') as f:
        f.write(data)
