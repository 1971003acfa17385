#!/usr/bin/env python3
"""Counts the names of type libraries and makes the starter glossary from them.

  glossary.py count RAW...   the lines of glossary_count -> counts.tsv (stdout)
  glossary.py generate       counts.tsv + words.tsv -> glossary.txt (GBK)
  glossary.py check          glossary.txt is what generate makes, byte for byte,
                             and words.tsv keeps one Chinese word per English word
  glossary.py missing [N|controls]   the unknown words of the N most frequent
                             names or of the controls' own names (what
                             words.tsv still needs)

A name is split into words: at underscores, between a lower-case letter and
an upper-case one, before the last capital of a capital run that a
lower-case letter follows (HTMLElement -> HTML Element), and around digit
runs. A piece that is no word of words.tsv is cut into the fewest words of
two letters or more (onmouseover -> on mouse over; of equal cuts the one with
the longest first word wins). Then neighbouring words that together are a
word of words.tsv become that word, the longest run first (readOnly ->
readonly, FullScreen -> fullscreen), so set phrases keep their own Chinese
word. A name's Chinese name is its words' Chinese
words in order, digits kept. Names with a word the dictionary lacks are left
out. tests/unit/glossary_test.cpp splits names the same way.
"""
import collections
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
COUNTS = os.path.join(HERE, "counts.tsv")
WORDS = os.path.join(HERE, "words.tsv")
SYNONYMS = os.path.join(HERE, "synonyms.tsv")
GLOSSARY = os.path.join(HERE, "glossary.txt")

# The glossary holds this many of the most frequent names, and then every
# name of a control's own module that the word list composes.
GLOSSARY_SIZE = 2000

# Member ids the stock table names (type_support.cpp): a name that mostly
# comes with one of them is the stock table's to name.
STOCK_IDS = (set(range(-555, -499)) | set(range(-609, -599)) | {-611, -612}) - {-506, -530, -549}


def split_tokens(name):
    """Pieces of a name: letter runs by case, digit runs; underscores drop."""
    out, i, n = [], 0, len(name)
    while i < n:
        c = name[i]
        if c.isdigit():
            j = i
            while j < n and name[j].isdigit():
                j += 1
        elif "A" <= c <= "Z":
            j = i
            while j < n and "A" <= name[j] <= "Z":
                j += 1
            if j < n and "a" <= name[j] <= "z":
                if j - i > 1:
                    j -= 1
                else:
                    while j < n and "a" <= name[j] <= "z":
                        j += 1
        elif "a" <= c <= "z":
            j = i
            while j < n and "a" <= name[j] <= "z":
                j += 1
        else:
            i += 1
            continue
        out.append(name[i:j])
        i = j
    return out


def cut(piece, words):
    """Fewest dictionary words (two letters or more) making up piece, or None."""
    low = piece.lower()
    n = len(low)
    best = [None] * (n + 1)
    best[n] = []
    for i in range(n - 1, -1, -1):
        for j in range(n, i + 1, -1):  # longest first word first
            if low[i:j] in words and best[j] is not None:
                if best[i] is None or len(best[j]) + 1 < len(best[i]):
                    best[i] = [low[i:j]] + best[j]
    return best[0]


def split_words(name, words):
    """The name's words (lower case; digit runs as they are), or None."""
    out = []
    for token in split_tokens(name):
        if token.isdigit():
            out.append(token)
        elif token.lower() in words:
            out.append(token.lower())
        else:
            pieces = cut(token, words)
            if pieces is None:
                return None
            out.extend(pieces)
    return merge_compounds(out, words)


def merge_compounds(parts, words):
    """Joins neighbouring words that make up a dictionary word, longest first
    (read Only -> readonly, Full Screen -> fullscreen)."""
    out, i = [], 0
    while i < len(parts):
        j = len(parts)
        while j > i + 1:
            if not any(p.isdigit() for p in parts[i:j]) and "".join(parts[i:j]) in words:
                break
            j -= 1
        out.append("".join(parts[i:j]))
        i = j
    return out


def unknown_words(name, words):
    return [t for t in split_tokens(name)
            if not t.isdigit() and t.lower() not in words and cut(t, words) is None]


def read_tsv(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")


def read_words():
    words = {}
    for fields in read_tsv(WORDS):
        key = fields[0].strip().lower()
        if key in words:
            raise SystemExit("words.tsv: %s twice" % fields[0])
        words[key] = fields[1].strip()
    return words


def read_synonyms():
    groups = []
    for fields in read_tsv(SYNONYMS):
        groups.append({w.lower() for w in fields[0].split()})
    return groups


def is_identifier(name):
    return (name[:1].isalpha() or name[:1] == "_") and all(
        c.isascii() and (c.isalnum() or c == "_") for c in name)


def count(paths):
    seen_types = set()
    counts = collections.Counter()
    spellings = collections.defaultdict(collections.Counter)
    kinds = collections.defaultdict(set)
    stock = collections.Counter()
    controls = collections.Counter()
    for path in paths:
        skipping = False
        control = os.path.basename(path).endswith("-control.tsv")
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                fields = line.rstrip("\r\n").split("\t")
                if len(fields) < 2:
                    continue
                kind, name = fields[0], fields[1]
                if kind == "library":
                    continue
                if kind == "type":
                    skipping = name in seen_types
                    seen_types.add(name)
                    continue
                if skipping or not is_identifier(name):
                    continue
                key = name.lower()
                counts[key] += 1
                spellings[key][name] += 1
                kinds[key].add(kind)
                if len(fields) > 2 and fields[2] and int(fields[2]) in STOCK_IDS:
                    stock[key] += 1
                if control:
                    controls[key] += 1
    out = ["# name\tcount\tkinds\tstock (occurrences with a stock member id)"
           "\tcontrol (occurrences in a control's own module)"]
    rows = []
    for key, n in counts.items():
        # The most used spelling; of equal ones the first in byte order.
        spelling = sorted(spellings[key].items(), key=lambda kv: (-kv[1], kv[0]))[0][0]
        rows.append((n, spelling, ",".join(sorted(kinds[key])), stock[key], controls[key]))
    rows.sort(key=lambda r: (-r[0], r[1].lower(), r[1]))
    for n, spelling, k, s, c in rows:
        out.append("%s\t%d\t%s\t%d\t%d" % (spelling, n, k, s, c))
    return "\n".join(out) + "\n"


def read_counts():
    return [(f[0], int(f[1]), f[2], int(f[3]), int(f[4])) for f in read_tsv(COUNTS)]


def candidates():
    """Names for the glossary in rank order: not the stock table's."""
    return [row for row in read_counts() if row[3] * 2 < row[1]]


def chinese(name_words, words):
    return "".join(w if w.isdigit() else words[w] for w in name_words)


def generate():
    words = read_words()
    entries = []
    # The most frequent names, then the rest of the controls' own names.
    for name, _, _, _, control in candidates():
        if len(entries) >= GLOSSARY_SIZE and not control:
            continue
        parts = split_words(name, words)
        if parts is not None:
            entries.append((name, chinese(parts, words)))
    out = bytearray()
    for name, value in entries:
        out += ("##%s = %s\r\n\r\n\r\n" % (name, value)).encode("gbk")
    return bytes(out), entries


def check_words():
    """Different English words never share a Chinese word, but synonyms."""
    words = read_words()
    synonym_of = {}
    for group in read_synonyms():
        for w in group:
            synonym_of[w] = min(group)
    by_chinese = collections.defaultdict(set)
    problems = []
    for english, value in words.items():
        by_chinese[value].add(synonym_of.get(english, english))
        try:
            value.encode("gbk")
        except UnicodeEncodeError:
            problems.append("%s: %s is not GBK" % (english, value))
        if not value or not all(c.isalnum() or c == "_" for c in value) or value[0].isdigit():
            problems.append("%s: %s is no identifier" % (english, value))
    for value, group in sorted(by_chinese.items()):
        if len(group) > 1:
            problems.append("%s shared by %s" % (value, " ".join(sorted(group))))
    return problems


def check_names(entries):
    """Two names share a Chinese name only when they are the same words."""
    words = read_words()
    synonym_of = {}
    for group in read_synonyms():
        for w in group:
            synonym_of[w] = min(group)
    first = {}
    problems = []
    for name, value in entries:
        canonical = [synonym_of.get(w, w) for w in split_words(name, words)]
        other = first.setdefault(value, (name, canonical))
        if other[1] != canonical:
            problems.append("%s and %s share %s" % (other[0], name, value))
    return problems


def main(argv):
    if len(argv) >= 2 and argv[1] == "count":
        sys.stdout.write(count(argv[2:]))
    elif len(argv) == 2 and argv[1] == "generate":
        data, entries = generate()
        with open(GLOSSARY, "wb") as f:
            f.write(data)
        print("%d names in %s" % (len(entries), GLOSSARY))
    elif len(argv) == 2 and argv[1] == "check":
        problems = check_words()
        data, entries = generate()
        with open(GLOSSARY, "rb") as f:
            if f.read() != data:
                problems.append("glossary.txt is not what glossary.py generate makes")
        problems += check_names(entries)
        if len(entries) < 1500:
            problems.append("only %d names" % len(entries))
        for p in problems:
            print(p)
        print("glossary: %d names, %s" % (len(entries), "ok" if not problems else "PROBLEMS"))
        return 1 if problems else 0
    elif len(argv) in (2, 3) and argv[1] == "missing":
        # "missing controls": the unknown words of the controls' own names.
        controls = len(argv) == 3 and argv[2] == "controls"
        limit = GLOSSARY_SIZE if len(argv) == 2 or controls else int(argv[2])
        words = read_words()
        need = collections.Counter()
        rows = candidates()
        rows = [r for r in rows if r[4]] if controls else rows[:limit]
        for name, n, _, _, _ in rows:
            for w in unknown_words(name, words):
                need[w.lower()] += n
        for w, n in need.most_common():
            print("%s\t%d" % (w, n))
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
