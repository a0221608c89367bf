#!/usr/bin/env python3
"""Builds the town atlas, TOWNS.NDX and TOWNS.ND, from two CSV tables.

    make_atlas.py CITIES_CSV TZ_HISTORY_CSV OUT_DIR [ISO_3166_JSON]

ISO_3166_JSON (default /usr/share/iso-codes/json/iso_3166-1.json, Debian's
iso-codes) gives each country's ISO codes and usual English names, written
as aliases into TOWNS.NDU.

CITIES_CSV: GeoNames towns (columns geonameid, name, ascii_name,
country_code, country, admin1_code, admin1, latitude, longitude, ...,
timezone). TZ_HISTORY_CSV: the UTC-offset history of each IANA zone
(columns zone, utc_from, utc_offset_seconds, is_dst, abbreviation; rows of a
zone in time order, the first without utc_from).

TOWNS.ND is a multi-file with one section per first-level region (named
country code "-" region code). A section holds:

    [$COUNTRY=<country>]
    <region>
    <town> <latitude> <longitude>@TIME<k>@*      one line per town
    [$TIME]
    TIME<k>=<history>          the zone's changes, on whole dates
    TIME<k>.AT=<s>,<s>,...     per dated entry, the change's instant in UT:
                               seconds from 0 h UT of the day after the date
    TIME<k>.END=12/31/2100     present when summer time still changes at the
                               end of the history: later dates repeat the last
                               entry and the atlas says so
    TIME<k>.ID=<IANA zone>

A history is "<code>,<M/D/Y> <code>,..."; a code is hours, E or W, minutes
(MM, or MMSS for offsets with seconds), and the kind: ST standard, SZ
summer (+1 h), AR war (+1 h), DZ double summer (+2 h), LM local mean time of
the town (its longitude / 15). A local mean time that tzdata puts on the other
side of the date line from the town's longitude (Apia before July 1892,
Anchorage before 1867, Manila before 1845) is written with tzdata's own
offset instead of 0E00 (12E3304LM): the day differs, not only the hour.

TOWNS.NDU, beside them, is UTF-8 text that the old reader never opens: the
names as GeoNames writes them where they differ from the ASCII names of the
two other files, and each country's aliases. Tab-separated lines:

    C <country> <alias> <alias> ...        ISO codes, usual English names
    R <section> <region as written>
    T <section> <k> <ASCII name> <name as written>   k: the town's place
                                                     among the section's towns

Rounding to whole dates: the atlas asks for the zone of a date at its noon
and an entry written with date E counts from the day after E. So every
change is written with the day before the first local date whose noon (in
the clock of before the change) comes after it. A birth on the day of a
change, between midnight and a change made before or at noon (or between a change
made after noon and midnight), gets the zone of the other side of the
change; nowhere else is the whole-date zone wrong. The .AT lines keep the
exact instants for the callers that have the birth's clock time.
"""

import csv
import datetime as dt
import os
import re
import sys
import unicodedata

LAST_YEAR_WITH_RULES = 2090
HISTORY_END = "12/31/2100"
WAR_ABBREVIATION = re.compile(r"^[A-Z]{1,3}[WP]T$")


def ascii_text(text):
    """Latin letters without their accents; characters that the atlas
    lines cannot hold (@, [, ], =, control characters) dropped."""
    folded = unicodedata.normalize("NFKD", text)
    out = []
    for ch in folded:
        if unicodedata.combining(ch):
            continue
        if ch in "@[]=" or ord(ch) < 32:
            continue
        if ord(ch) < 128:
            out.append(ch)
        else:
            replacement = {"ß": "ss", "æ": "ae", "Æ": "AE", "ø": "o", "Ø": "O", "ł": "l",
                           "Ł": "L", "đ": "d", "Đ": "D", "ı": "i", "œ": "oe", "Œ": "OE",
                           "þ": "th", "ð": "d", "’": "'", "‘": "'", "–": "-", "—": "-"}
            out.append(replacement.get(ch, ""))
    return " ".join("".join(out).split())


def zone_code(seconds, kind):
    sign = "E" if seconds >= 0 else "W"
    a = abs(seconds)
    h, rest = divmod(a, 3600)
    m, s = divmod(rest, 60)
    minutes = f"{m:02d}" if s == 0 else f"{m:02d}{s:02d}"
    return f"{h}{sign}{minutes}{kind}"


def row_code(rows, i, longitude):
    """The atlas code of row i of one zone's history, for towns near
    `longitude` (degrees east)."""
    offset, is_dst, abbreviation = rows[i][1], rows[i][2], rows[i][3]
    if abbreviation == "LMT":
        if abs(offset - longitude * 240) > 12 * 3600:  # across the date line
            return zone_code(offset, "LM")
        return "0E00LM"
    if not is_dst:
        return zone_code(offset, "ST")
    standard = None
    for j in range(i - 1, -1, -1):
        if not rows[j][2]:
            standard = rows[j][1]
            break
    save = None if standard is None else offset - standard
    if save not in (3600, 7200):
        for j in range(i + 1, len(rows)):
            if not rows[j][2]:
                if offset - rows[j][1] in (3600, 7200):
                    save = offset - rows[j][1]
                break
    if save is not None and save <= 0:
        return zone_code(offset, "ST")  # "negative summer time" (Ireland's winter)
    if save == 7200:
        return zone_code(offset - 7200, "DZ")
    kind = "AR" if WAR_ABBREVIATION.match(abbreviation) else "SZ"
    return zone_code(offset - 3600, kind)


def zone_lines(rows, longitude):
    """History, AT list and whether summer time still changes at its end."""
    entries = [row_code(rows, 0, longitude)]
    at = []
    for i in range(1, len(rows)):
        instant = rows[i][0]
        wall = instant + dt.timedelta(seconds=rows[i - 1][1])  # the clock of before the change
        first_day = wall.date() if wall.time() <= dt.time(12) else wall.date() + dt.timedelta(days=1)
        written = first_day - dt.timedelta(days=1)
        entries.append(f"{written.month}/{written.day}/{written.year} {row_code(rows, i, longitude)}")
        midnight = dt.datetime(first_day.year, first_day.month, first_day.day)
        at.append(str(int((instant - midnight).total_seconds())))
    ongoing = any(r[0] is not None and r[0].year >= LAST_YEAR_WITH_RULES and r[2] for r in rows)
    return ",".join(entries), ",".join(at), ongoing


def read_tz(path):
    zones = {}
    with open(path, newline="", encoding="utf-8") as f:
        for r in csv.DictReader(f):
            instant = None
            if r["utc_from"]:
                instant = dt.datetime.strptime(r["utc_from"], "%Y-%m-%dT%H:%M:%SZ")
            zones.setdefault(r["zone"], []).append(
                (instant, int(r["utc_offset_seconds"]), r["is_dst"] == "1", r["abbreviation"]))
    return zones


def coordinate(value, positive, negative):
    letter = positive if value >= 0 else negative
    total = round(abs(value) * 3600)
    d, rest = divmod(total, 3600)
    m, s = divmod(rest, 60)
    return f"{d}{letter}{m:02d}{s:02d}"


def country_aliases(path):
    """ISO alpha-2 code -> aliases: both ISO codes and the English names
    that are not inverted ("Korea, Republic of")."""
    import json
    with open(path, encoding="utf-8") as f:
        table = json.load(f)["3166-1"]
    out = {}
    for c in table:
        names = [c["alpha_2"], c["alpha_3"]]
        for key in ("common_name", "name", "official_name"):
            if key in c and "," not in c[key]:
                names.append(c[key])
        out[c["alpha_2"]] = names
    return out


def tabless(text):
    return " ".join(text.replace("\t", " ").split())


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    cities_path, tz_path, out_dir = sys.argv[1:4]
    iso_path = sys.argv[4] if len(sys.argv) == 5 else "/usr/share/iso-codes/json/iso_3166-1.json"
    aliases = country_aliases(iso_path)
    zones = read_tz(tz_path)
    regions = {}  # (country, section, region) -> [(town line, zone, longitude, name as written)]
    written_region = {}
    codes = {}  # country -> ISO code
    order = []
    with open(cities_path, newline="", encoding="utf-8") as f:
        for r in csv.DictReader(f):
            country = ascii_text(r["country"])
            region = ascii_text(r["admin1"]) or country
            section = f"{r['country_code']}-{r['admin1_code'] or '00'}"
            key = (country, section, region)
            if key not in regions:
                regions[key] = []
                order.append(key)
                written_region[key] = tabless(r["admin1"]) or tabless(r["country"])
            codes.setdefault(country, r["country_code"])
            name = ascii_text(r["ascii_name"] or r["name"]) or ascii_text(r["name"])
            if r["timezone"] not in zones:
                sys.exit(f"{cities_path}: zone {r['timezone']} of {name} has no history")
            lat = coordinate(float(r["latitude"]), "N", "S")
            lon = coordinate(float(r["longitude"]), "E", "W")
            regions[key].append((f"{name} {lat} {lon}", r["timezone"], float(r["longitude"]),
                                 name, tabless(r["name"])))

    # Section names must be unique: a region code reused under another name
    # (GeoNames keeps a few) gets a suffix.
    used = set()
    sections = []
    index = {}
    names = []  # TOWNS.NDU lines
    for country in dict.fromkeys(k[0] for k in order):
        extra = [a for a in aliases.get(codes[country], [codes[country]]) if a != country]
        names.append("\t".join(["C", country] + list(dict.fromkeys(extra))))
    for key in order:
        country, section, region = key
        name = section
        n = 2
        while name in used:
            name = f"{section}.{n}"
            n += 1
        used.add(name)
        towns = regions[key]
        zone_names = {}
        zone_longitude = {}
        for _, zone, longitude, _, _ in towns:
            zone_names.setdefault(zone, f"TIME{len(zone_names) + 1}")
            zone_longitude.setdefault(zone, longitude)
        lines = [f"[$COUNTRY={country}]", region]
        lines += [f"{town}@{zone_names[zone]}@*" for town, zone, _, _, _ in towns]
        lines.append("[$TIME]")
        for zone, ref in zone_names.items():
            history, at, ongoing = zone_lines(zones[zone], zone_longitude[zone])
            lines.append(f"{ref}={history}")
            if at:
                lines.append(f"{ref}.AT={at}")
            if ongoing:
                lines.append(f"{ref}.END={HISTORY_END}")
            lines.append(f"{ref}.ID={zone}")
        sections.append((name, lines))
        index.setdefault(country, []).append(f"{region}@{name}")
        if written_region[key] != region:
            names.append(f"R\t{name}\t{written_region[key]}")
        for k, (_, _, _, ascii_name, written) in enumerate(towns, start=1):
            if written and written != ascii_name:
                names.append(f"T\t{name}\t{k}\t{ascii_name}\t{written}")

    write_multifile(os.path.join(out_dir, "TOWNS.ND"), sections)
    with open(os.path.join(out_dir, "TOWNS.NDX"), "w", encoding="ascii", newline="\r\n") as f:
        for country, lines in index.items():
            f.write(f"[{country}]\n")
            for line in lines:
                f.write(line + "\n")
    tmp = os.path.join(out_dir, "TOWNS.NDU.tmp")
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write("# Town atlas names as written (UTF-8) and country aliases; see make_atlas.py\n")
        for line in names:
            f.write(line + "\n")
    os.replace(tmp, os.path.join(out_dir, "TOWNS.NDU"))
    print(f"{len(index)} countries, {len(sections)} regions, "
          f"{sum(len(v) for v in regions.values())} towns", file=sys.stderr)


def scramble(text):
    return "".join(chr(ord(c) ^ ((i * i) % 21)) for i, c in enumerate(text, start=1))


def write_multifile(path, sections):
    first = len(sections) + 1  # the index and its end mark
    index = []
    body = []
    for name, lines in sections:
        index.append(f"{name}@{first}@{first + len(lines)}")
        first += len(lines)
        body += lines
    text = "".join(scramble(line) + "\r\n" for line in index + ["[$]"] + body)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="ascii", newline="") as f:
        f.write(text)
    os.replace(tmp, path)


if __name__ == "__main__":
    main()
