#!/usr/bin/env python3
"""Builds the standard chart database Tyb_db.qnt from the Gauquelin table.

    make_standard_db.py NOTABLES_CSV OUT_FILE

NOTABLES_CSV: columns name, date (YYYY-MM-DD), local_time (HH:MM:SS),
utc_offset_hours (decimal hours east of Greenwich of local_time), place,
latitude, longitude (decimal degrees, north and east positive), category (a
category text such as "MU,Musician"), ... Every row whose birth time can be
placed in universal time (local time and zone given) becomes one 369-byte
Quintara record named name "@" category, in the order of the table; rows
without a zone are left out and counted on standard error.

Texts are stored in the Windows Cyrillic code page, which has no accented
Latin letters: accents are dropped (Francoise for Françoise).
"""

import csv
import os
import struct
import sys
import unicodedata

RECORD_SIZE = 369


def ascii_text(text):
    folded = unicodedata.normalize("NFKD", text)
    out = "".join(ch for ch in folded if not unicodedata.combining(ch))
    out = out.replace("ß", "ss").replace("æ", "ae").replace("œ", "oe").replace("ø", "o")
    return "".join(ch if 32 <= ord(ch) < 127 else "?" for ch in out)


def dec_to_sex(x):
    """Decimal hours or degrees to the sexagesimal form, to the nearest second."""
    total = round(abs(x) * 3600)
    whole, rest = divmod(total, 3600)
    minutes, seconds = divmod(rest, 60)
    value = round(whole + minutes / 100 + seconds / 10000, 4)
    return -value if x < 0 else value


def sex_time(hhmmss):
    h, m, s = (int(p) for p in hhmmss.split(":"))
    return round(h + m / 100 + s / 10000, 4)


def short_string(text, capacity):
    data = text.encode("cp1251")[:capacity]
    return bytes([len(data)]) + data + bytes(capacity - len(data))


def record(row):
    year, month, day = (int(p) for p in row["date"].split("-"))
    name = ascii_text(row["name"]) + "@" + row["category"]
    data = struct.pack("<hhhdd", year, month, day, sex_time(row["local_time"]),
                       dec_to_sex(float(row["utc_offset_hours"])))
    data += short_string(ascii_text(row["place"]), 78)
    data += struct.pack("<dd", dec_to_sex(float(row["latitude"])),
                        dec_to_sex(float(row["longitude"])))
    data += bytes(8)                      # reserved
    data += short_string(name, 100)
    data += bytes([0, 0])                 # FromFile, Status
    data += short_string("", 70)          # EMail
    data += bytes(70)                     # Address
    assert len(data) == RECORD_SIZE
    return data


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, out = sys.argv[1:]
    written = skipped = 0
    tmp = out + ".tmp"
    with open(source, newline="", encoding="utf-8") as f, open(tmp, "wb") as o:
        for row in csv.DictReader(f):
            if not row["local_time"] or not row["utc_offset_hours"]:
                skipped += 1
                continue
            o.write(record(row))
            written += 1
    os.replace(tmp, out)
    print(f"{written} charts written, {skipped} rows without a zone left out", file=sys.stderr)


if __name__ == "__main__":
    main()
