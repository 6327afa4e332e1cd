#!/usr/bin/env python3
"""Writes sample-catalog.txt, the source of the bundled sample catalog.

Run by hand only when the sample is to be regenerated; the build reads the
text file and never runs this script. The output is the same on every run
(fixed seed). Every band, venue, town and song title is made up from the word
lists below. The first tapes are written out by hand in SHOWCASE: the sample
test checks them field by field, so keep them as they are.

    python3 gen_sample.py > sample-catalog.txt
"""
import random
import sys

DOC = """\
# Reelbook sample catalog
#
# The build turns this file into sample.rbf with make_sample (make_sample.cpp
# beside it). gen_sample.py wrote it; edit either this file or the script and
# regenerate. Every band, venue, town, person and song title in it is invented.
#
# Format. One "key: value" per line; blank lines and lines that begin with "#"
# are ignored, blanks around keys and values are dropped. The text is UTF-8 and
# must fit the Windows-1252 code page of the records. Texts longer than their
# record field, unknown keys or values, and keys given twice stop the build.
#
# [header]  the owner's personal data, once, first:
#   name, city, state, zip, phone1, phone2  at most 31 characters each
#   address  at most 41;  notes  at most 78
#
# [fonts]   the label fonts every tape gets, once, before the first tape:
#   font-date-set:  face, front size, spine size
#   font-location:  face, front size, spine size
#   font-artist, font-songs, font-tape-data, font-comments:  face, size
#   A tape block may carry any of these keys to use other fonts.
#
# [tape]    one block per tape, in catalog order:
#   artist       at most 20 characters (required)
#   date         YYYY-MM-DD, with ???? or ?? for a missing part; or
#                "assorted" or "assorted YYYY" (required)
#   location     venue and town, at most 41 characters
#   format       C cassette, D DAT, V VHS, 8 8mm, B Beta, H VHS-C, R reels (required)
#   source       Soundboard, Audience, Sbd+Aud Mix, FM Broadcast, FM Simulcast,
#                MTS Broadcast, MTS Simulcast, Compact Disc, Album, Bootleg CD,
#                Bootleg Album, Studio Tape, Studio Outtakes
#   generation   Digital Master, Digital Copy, Digital, HiFi Master, HiFi Copy,
#                Analog Master, Analog Unknown, Analog 1 to Analog 10, Unknown
#   quality      letter grade: A++ A+ A A- B+ B B- C+ C C- D+ D D- F
#   nr           noise reduction, speed or sample rate: Dolby B NR, Dolby C NR,
#                dbx NR, SP, EP, SLP, 30.5 kHz, 44.1 kHz, 48.0 kHz, 3.75 ips,
#                7.50 ips, 15.0 ips, 30.0 ips
#   arrangement  two tapes, tape 1 only, tape 2 only, one long tape,
#                dat and two cassettes (default: two tapes)
#   set1, set2   set or tape name: 1, 2, 3, 1st Set, 2nd Set, 3rd Set, Tape 1,
#                Tape 2, Tape 3, Part 1, Part 2, Part 3, Early Show, Late Show,
#                Matinee, Electric, Acoustic, Opener, (Artist), Encores, Conclusion
#   length1, length2  minutes, 0 to 999
#   song1, song2 one line per song of tape 1 or tape 2, in order: a title of at
#                most 32 characters, optionally followed by a jam code number
#                1 to 15 in brackets, "Paper Harbor Reel [1]". Tape 1 holds 17
#                songs, tape 2 another 17; one long tape (and a DAT with two
#                cassettes) holds 34 on tape 1 alone.
#   sideb1, sideb2  the song of that tape, counted from 1, that begins side B
#                (default: song 7)
#   comment1, comment2  at most 78 characters each
#   deleted      yes or no (default: no)
#
# Jam codes (the factory codes of reelbook.ini): 1 Segue, 2 Encore, 3 Guest
# Musician, 4 Vocals by Another Member, 5 Cut in Recording, 6 Partial / Fade In,
# 7 Unfinished, 8 False Start, 9 Tuning / Jam, 10 Acoustic, 11 Debut, 12 Reprise,
# 13 Tease, 14 Soundcheck, 15 Medley.
"""

HEADER = """\
[header]
name: Wendell Quarrie
address: 14 Lanternfish Row
city: Brackenford
state: Ohio
zip: 44099
phone1: (555) 013-2288
phone2: (555) 013-9141
notes: Sample catalog: every band, venue and song in it is invented.

[fonts]
font-date-set: Arial, 24, 26
font-location: Times New Roman, 24, 16
font-artist: Times New Roman, 30
font-songs: Times New Roman, 16
font-tape-data: Arial, 16
font-comments: Times New Roman, 14
"""

# Written out by hand; the sample test knows these four tapes.
SHOWCASE = """\
[tape]
artist: Saltmarsh Comets
date: 1987-06-14
location: Café Lumière, Port Ellery
format: C
source: Audience
generation: Analog 2
quality: A-
nr: Dolby B NR
arrangement: two tapes
set1: 1st Set
set2: 2nd Set
length1: 90
length2: 90
song1: Lopsided Weathervane Polka
song1: Brass Tadpole Shuffle [1]
song1: The Cartographer's Wheelbarrow
song1: Quilted Harbor Two-Step
song1: Tuning [9]
song1: Sleepless Periscope Serenade
song1: Thimble Over Glimmerton
sideb1: 5
song2: Marzipan Lighthouse Overture [11]
song2: Rusted Compass Hornpipe [1]
song2: Velveteen Almanac Reel [15]
song2: Gilded Turnip Jig
song2: Drowsy Barometer Lament [2]
song2: A Lantern for Every Tadpole Reel
sideb2: 4
comment1: Taped from the third row; a little crowd noise on side A.
comment2: Traded from a friend in Quillsby.

[tape]
artist: Bramblewire
date: 1991-11-02
location: Larkspur Ballroom, Dunmore Falls
format: D
source: Soundboard
generation: Digital Master
quality: A++
nr: 48.0 kHz
arrangement: one long tape
set1: (Artist)
length1: 120
song1: Clockwork Foxglove
song1: Amber Zeppelin Stomp [1]
song1: Patient Orchard
song1: Hollow Mandolin Waltz
song1: Speckled Chimney Rag
song1: Backward Ferry
song1: Woolen Ostrich March [10]
song1: Crooked Pocketwatch
song1: Paper Badger Breakdown [1]
song1: Seventh Teakettle
song1: Reckless Caravan Polka
song1: Lanky Quarry Hymn
song1: Peppered Heron Reel [13]
song1: Borrowed Lighthouse
song1: Saltwater Almanac
song1: Gilded Compass Jig
song1: Tin Harbor Serenade
song1: Drowsy Wheelbarrow Shuffle [12]
song1: The Orchard and the Zeppelin [2]
song1: Quilted Periscope
sideb1: 11
font-artist: Arial, 34
font-songs: Arial, 14

[tape]
artist: Teaspoon Navy
date: assorted 1989
location: Various
format: C
source: FM Broadcast
generation: Analog Unknown
arrangement: tape 1 only
length1: 60
song1: Marzipan Heron Two-Step
song1: Rusted Thimble Waltz
song1: Backward Almanac [6]
sideb1: 3
comment1: Odds and ends from the radio.
deleted: yes

[tape]
artist: Owl Ferry
date: 1979-08-??
location: Tolliver Grange Hall, Lanternbury
format: V
source: MTS Broadcast
generation: HiFi Copy
quality: B
nr: SP
arrangement: tape 2 only
set2: Late Show
length2: 120
song2: Sleepless Compass Hornpipe
song2: Lopsided Lighthouse Lament [4]
song2: Speckled Orchard Reel
font-songs: Courier New, 14
"""

BANDS = [
    "Gravel Moth", "Quillfeather Trio", "Dilly Hornbeam Band", "Tin Heron",
    "Marigold Static", "Brine & Bellows", "The Lantern Weevils", "Cobblewick Drift",
    "Juniper Vane", "The Pewter Oxbows", "Thistledown Revue", "Velveteen Ostriches",
    "Harrowmere Swing", "Mossback Caravan", "Kettle Drum Saints", "Wickerbone",
    "Sorrel Pike & Co.", "Nimbus Tandem", "The Foxglove Engines", "Badger Lamp",
    "Ironweed Parade", "Cinderhollow", "Marzipan Lighthouse", "Pocket Almanac",
    "Hollis Quarry Sextet", "Flannel Astronomers", "Odessa Brackwater", "Lumen & Lark",
]

VENUES = [
    "Tolliver Grange Hall", "The Copper Kettle", "Harrow Pier Pavilion", "Larkspur Ballroom",
    "Quarry Lane Theatre", "Muddy Ferry Tavern", "Bellwether Arena", "The Gilded Turnip",
    "Ashgrove Amphitheatre", "Pinecrest Armory", "Old Mill Music Barn", "Cresswell Opera House",
    "The Rusty Anchor", "Fairgrounds", "Lowmoor Field House", "The Lantern Room",
    "Gable Street Hall", "Orchard Bowl", "Riverside Bandshell", "Union Hall",
    "The Tin Roof", "Veterans Memorial Hall", "Crooked Barn", "Student Union",
]

TOWNS = [
    "Quillsby", "Marrowdale", "Glimmerton", "Fenwick Hollow", "Port Ellery", "Wickham Bend",
    "Dunmore Falls", "Brackenford", "Ostwick", "Pellham Junction", "Cinder Flats",
    "Hobbs Landing", "Lanternbury", "Saltmere", "Grisby-on-Wold", "Tollivar", "Kestrel Ford",
]

ADJ = [
    "Lopsided", "Brass", "Velveteen", "Crooked", "Paper", "Tin", "Marzipan", "Quilted",
    "Borrowed", "Sleepless", "Peppered", "Rusted", "Gilded", "Patient", "Backward", "Hollow",
    "Amber", "Lanky", "Speckled", "Woolen", "Seventh", "Clockwork", "Drowsy", "Reckless",
    "Saltwater", "Barefoot", "Pewter", "Tangled",
]
NOUN = [
    "Tadpole", "Weathervane", "Lanternfish", "Harbor", "Thimble", "Heron", "Almanac",
    "Teakettle", "Ferry", "Orchard", "Lighthouse", "Badger", "Caravan", "Quarry", "Barometer",
    "Compass", "Turnip", "Wheelbarrow", "Foxglove", "Chimney", "Zeppelin", "Pocketwatch",
    "Mandolin", "Cartographer", "Ostrich", "Periscope", "Scarecrow", "Lamplighter",
]
DANCE = [
    "Rag", "Waltz", "Shuffle", "Stomp", "Reel", "Hornpipe", "Two-Step", "Polka", "Serenade",
    "Overture", "Jig", "Breakdown", "Lament", "March", "Hymn",
]

COMMENTS = [
    "Low generation, very clean.",
    "Slight hiss on side A; side B is fine.",
    "Dropout about halfway through the first side.",
    "Encore cut short by the curfew.",
    "Patched from the soundboard by the house engineer.",
    "Taped from the balcony, some talking nearby.",
    "Speed runs a little fast; pitch corrected on the copy.",
    "Tape flip loses part of one song.",
    "Received in a trade, with hand-written set list.",
    "Opening act not included.",
    "Rain delay before the second set.",
    "Broadcast announcer talks over the first song.",
    "Copied on a borrowed deck; levels a little hot.",
    "Bought at the merchandise table after the show.",
]
COMMENTS2 = [
    "Thanks to the taper from Glimmerton.",
    "Second copy sent to the Marrowdale tree.",
    "Check against the master before trading on.",
    "Label redone in the new fonts.",
    "Lineup: quartet with a guest fiddle.",
]


def song_titles(rng, n):
    out = set()
    while len(out) < n:
        kind = rng.random()
        if kind < 0.45:
            t = f"{rng.choice(ADJ)} {rng.choice(NOUN)} {rng.choice(DANCE)}"
        elif kind < 0.7:
            t = f"{rng.choice(ADJ)} {rng.choice(NOUN)}"
        elif kind < 0.85:
            t = f"The {rng.choice(NOUN)} and the {rng.choice(NOUN)}"
        else:
            t = f"{rng.choice(NOUN)} Over {rng.choice(TOWNS)}"
        if len(t) <= 32:
            out.add(t)
    return sorted(out)


def weighted(rng, pairs):
    total = sum(w for _, w in pairs)
    x = rng.random() * total
    for value, w in pairs:
        x -= w
        if x < 0:
            return value
    return pairs[-1][0]


FORMATS = [("C", 45), ("D", 15), ("V", 11), ("8", 7), ("B", 5), ("H", 5), ("R", 12)]
ARRANGEMENTS = {
    "C": [("two tapes", 50), ("tape 1 only", 25), ("one long tape", 15), ("tape 2 only", 5),
          ("dat and two cassettes", 5)],
    "D": [("one long tape", 40), ("dat and two cassettes", 30), ("tape 1 only", 20),
          ("two tapes", 10)],
    "V": [("tape 1 only", 50), ("two tapes", 30), ("one long tape", 15), ("tape 2 only", 5)],
    "8": [("tape 1 only", 60), ("one long tape", 30), ("two tapes", 10)],
    "B": [("tape 1 only", 60), ("two tapes", 40)],
    "H": [("tape 1 only", 80), ("tape 2 only", 20)],
    "R": [("two tapes", 50), ("tape 1 only", 40), ("one long tape", 10)],
}
SOURCES = {
    "C": [("Audience", 40), ("Soundboard", 25), ("FM Broadcast", 15), ("Sbd+Aud Mix", 5),
          ("Album", 5), ("Bootleg Album", 5), ("FM Simulcast", 5)],
    "D": [("Soundboard", 45), ("Audience", 35), ("Sbd+Aud Mix", 10), ("Compact Disc", 5),
          ("Bootleg CD", 5)],
    "V": [("MTS Broadcast", 35), ("MTS Simulcast", 15), ("Audience", 40), ("Soundboard", 10)],
    "8": [("Audience", 70), ("MTS Broadcast", 30)],
    "B": [("MTS Broadcast", 60), ("Audience", 40)],
    "H": [("Audience", 100)],
    "R": [("Studio Tape", 30), ("Studio Outtakes", 20), ("Soundboard", 40), ("FM Broadcast", 10)],
}
GENERATIONS = {
    "C": [("Analog Master", 10), ("Analog 1", 15), ("Analog 2", 20), ("Analog 3", 15),
          ("Analog 4", 10), ("Analog 5", 5), ("Analog 7", 3), ("Analog Unknown", 12),
          ("Digital Copy", 5), ("Unknown", 5)],
    "D": [("Digital Master", 40), ("Digital Copy", 40), ("Digital", 20)],
    "V": [("HiFi Master", 30), ("HiFi Copy", 50), ("Unknown", 20)],
    "8": [("HiFi Master", 50), ("HiFi Copy", 50)],
    "B": [("HiFi Master", 40), ("HiFi Copy", 60)],
    "H": [("HiFi Master", 100)],
    "R": [("Analog Master", 50), ("Analog 1", 30), ("Analog 2", 20)],
}
NR = {
    "C": [("Dolby B NR", 50), ("Dolby C NR", 15), ("dbx NR", 5), (None, 30)],
    "D": [("48.0 kHz", 50), ("44.1 kHz", 40), ("30.5 kHz", 10)],
    "V": [("SP", 50), ("EP", 20), ("SLP", 30)],
    "8": [("SP", 60), ("EP", 40)],
    "B": [("SP", 70), ("EP", 30)],
    "H": [("SP", 100)],
    "R": [("3.75 ips", 20), ("7.50 ips", 50), ("15.0 ips", 25), ("30.0 ips", 5)],
}
LENGTHS = {"C": [60, 90, 90, 100, 110], "D": [90, 120, 120, 180], "V": [120, 120, 240],
           "8": [120, 90], "B": [120, 180], "H": [30, 30, 60], "R": [30, 45, 60]}
QUALITY = [("A++", 3), ("A+", 6), ("A", 10), ("A-", 14), ("B+", 14), ("B", 12), ("B-", 8),
           ("C+", 5), ("C", 4), ("C-", 2), ("D+", 1), ("D", 1), ("D-", 1), ("F", 1), (None, 18)]
SET_PAIRS = [("1st Set", "2nd Set", 30), ("Tape 1", "Tape 2", 15), ("1", "2", 15),
             ("Part 1", "Part 2", 10), ("Early Show", "Late Show", 5), ("Opener", "(Artist)", 5),
             ("Electric", "Acoustic", 5), ("2nd Set", "Encores", 5), (None, None, 10)]
SINGLE_SETS = [("1st Set", 10), ("Matinee", 5), ("Acoustic", 8), ("Electric", 5),
               ("(Artist)", 15), ("3rd Set", 4), ("Conclusion", 3), ("Part 3", 3), (None, 47)]
JAMS = [(1, 30), (3, 6), (4, 5), (5, 5), (6, 6), (7, 4), (8, 3), (10, 6), (11, 5), (12, 5),
        (13, 8), (14, 3), (15, 8)]
FONT_OVERRIDES = [
    ["font-songs: Arial, 14"],
    ["font-artist: Arial, 34", "font-tape-data: Arial, 14"],
    ["font-songs: Courier New, 14", "font-comments: Courier New, 12"],
    ["font-date-set: Times New Roman, 26, 28", "font-location: Arial, 22, 18"],
]


def date_for(rng, year):
    r = rng.random()
    month, day = rng.randint(1, 12), rng.randint(1, 28)
    if r < 0.05:
        return f"{year}-{month:02d}-??"
    if r < 0.07:
        return f"{year}-??-??"
    if r < 0.08:
        return "????-??-??"
    return f"{year}-{month:02d}-{day:02d}"


def song_lines(rng, key, picked, encore):
    lines = []
    count = len(picked)
    for i, title in enumerate(picked):
        code = None
        if encore and i == count - 2:
            code = 2
        elif rng.random() < 0.2:
            code = weighted(rng, JAMS)
        lines.append(f"{key}: {title}" + (f" [{code}]" if code else ""))
    return lines


def tape(rng, repertoire, deleted):
    band = rng.choice(BANDS)
    fmt = weighted(rng, FORMATS)
    arrangement = weighted(rng, ARRANGEMENTS[fmt])
    year = rng.randint(1969, 1996)
    assorted = rng.random() < 0.02
    out = ["[tape]", f"artist: {band}"]
    if assorted:
        out.append("date: assorted" + (f" {year}" if rng.random() < 0.5 else ""))
        out.append("location: Various")
    else:
        out.append(f"date: {date_for(rng, year)}")
        out.append(f"location: {rng.choice(VENUES)}, {rng.choice(TOWNS)}")
    out.append(f"format: {fmt}")
    out.append(f"source: {weighted(rng, SOURCES[fmt])}")
    out.append(f"generation: {weighted(rng, GENERATIONS[fmt])}")
    quality = weighted(rng, QUALITY)
    if quality:
        out.append(f"quality: {quality}")
    nr = weighted(rng, NR[fmt])
    if nr:
        out.append(f"nr: {nr}")
    out.append(f"arrangement: {arrangement}")

    titles = repertoire[band]
    one_list = arrangement == "one long tape" or (arrangement == "dat and two cassettes" and fmt != "C")
    video = fmt in "V8BH"
    if arrangement == "two tapes" or (arrangement == "dat and two cassettes" and fmt == "C"):
        s1, s2, _ = weighted(rng, [((a, b, w), w) for a, b, w in SET_PAIRS])
        if s1:
            out += [f"set1: {s1}", f"set2: {s2}"]
        length = rng.choice(LENGTHS[fmt])
        out += [f"length1: {length}", f"length2: {rng.choice(LENGTHS[fmt])}"]
        n1, n2 = (rng.randint(3, 8), rng.randint(3, 8)) if video else (rng.randint(6, 14), rng.randint(5, 14))
        picked = rng.sample(titles, n1 + n2)  # no song twice in one show
        out += song_lines(rng, "song1", picked[:n1], False)
        out.append(f"sideb1: {n1 // 2 + 1}")
        out += song_lines(rng, "song2", picked[n1:], rng.random() < 0.5)
        out.append(f"sideb2: {n2 // 2 + 1}")
    elif arrangement == "tape 2 only":
        s = weighted(rng, SINGLE_SETS)
        if s:
            out.append(f"set2: {s}")
        out.append(f"length2: {rng.choice(LENGTHS[fmt])}")
        n = rng.randint(3, 12)
        out += song_lines(rng, "song2", rng.sample(titles, n), False)
        out.append(f"sideb2: {n // 2 + 1}")
    else:
        s = weighted(rng, SINGLE_SETS)
        if s:
            out.append(f"set1: {s}")
        out.append(f"length1: {rng.choice(LENGTHS[fmt])}")
        if one_list:
            n = rng.randint(12, 30 if not video else 18)
        else:
            n = rng.randint(3, 8) if video else rng.randint(5, 14)
        out += song_lines(rng, "song1", rng.sample(titles, n), rng.random() < 0.4)
        out.append(f"sideb1: {n // 2 + 1}")
    if rng.random() < 0.4:
        out.append(f"comment1: {rng.choice(COMMENTS)}")
        if rng.random() < 0.35:
            out.append(f"comment2: {rng.choice(COMMENTS2)}")
    if rng.random() < 0.08:
        out += rng.choice(FONT_OVERRIDES)
    if deleted:
        out.append("deleted: yes")
    return out


def main():
    rng = random.Random(1996)
    repertoire = {band: song_titles(rng, 40) for band in BANDS}
    generated = 296
    deleted = set(rng.sample(range(generated), 5))
    lines = [DOC, HEADER, SHOWCASE]
    for i in range(generated):
        lines.append("\n".join(tape(rng, repertoire, i in deleted)) + "\n")
    sys.stdout.write("\n".join(lines))


if __name__ == "__main__":
    main()
