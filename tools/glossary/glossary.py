#!/usr/bin/env python3
"""Counts the names of type libraries and makes the starter glossary from them.

  glossary.py count RAW...      the lines of glossary_count -> counts.tsv (stdout)
  glossary.py libraries RAW...  the same lines -> libraries.tsv (stdout): each
                                library's names, for the held-out measurement
  glossary.py generate          words.tsv -> glossary-words.txt (GBK), then
                                counts.tsv + those tables -> glossary.txt (GBK)
  glossary.py check             both files are what generate makes, byte for
                                byte, and words.tsv keeps one Chinese word per
                                English word
  glossary.py heldout           names composed on libraries the tables were
                                not made from (README's held-out figures)
  glossary.py sample SEED       the names review.tsv rates: 200 shipped, 100
                                composed on the held-out half
  glossary.py thirdparty        names composed on the real third-party controls
                                of thirdparty.tsv, each part apart
  glossary.py thirdparty-sample SEED   200 names composed on its held-out part
  glossary.py missing [N|controls]   the unknown words of the N most frequent
                                names or of the controls' own names

The Chinese names are made by the program's own composer
(src/typemodel/name_composer.cpp) through the native tool glossary_compose,
so the glossary is exactly what the program would compose at load time from
glossary-words.txt, the word tables shipped beside it. words.tsv is their
source: English word or phrase, Chinese, the word's class (how it moves when
the words are put in Chinese order) and, for a few, what it says as a name's
first word.
"""
import collections
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
COUNTS = os.path.join(HERE, "counts.tsv")
LIBRARIES = os.path.join(HERE, "libraries.tsv")
THIRDPARTY = os.path.join(HERE, "thirdparty.tsv")
WORDS = os.path.join(HERE, "words.tsv")
COMMON = os.path.join(HERE, "common.tsv")
SYNONYMS = os.path.join(HERE, "synonyms.tsv")
GLOSSARY = os.path.join(HERE, "glossary.txt")
TABLES = os.path.join(HERE, "glossary-words.txt")

# The glossary holds this many of the most frequent names, the common names
# of controls, and then every name of a control's own module that composes.
GLOSSARY_SIZE = 2000
CLASSES = set("ndapfgtqemrhvx")

# Member ids the stock table names (type_support.cpp).
STOCK_IDS = (set(range(-555, -499)) | set(range(-609, -599)) | {-611, -612}) - {-506, -530, -549}


def read_tsv(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                yield line.split("\t")


def read_words():
    """(english, chinese, class, leading, when) rows of words.tsv; `when` is
    what selects a sense of a word that has several (empty for the word's own)."""
    rows, seen = [], set()
    for f in read_tsv(WORDS):
        f = (f + ["", "", "", ""])[:5]
        english, chinese, kind, leading, when = (f[0].strip().lower(), f[1].strip(), f[2].strip() or "n",
                                                 f[3].strip(), " ".join(f[4].split()))
        key = (english, kind in "hv", when)
        if key in seen:
            raise SystemExit("words.tsv: %s twice" % english)
        seen.add(key)
        rows.append((english, chinese, kind, leading, when))
    return rows


def tables_bytes(rows):
    out = ["# Word tables of the name composer: english<TAB>chinese<TAB>class<TAB>first-word form.",
           "# Generated from tools/glossary/words.tsv; GBK, read beside glossary.txt."]
    for english, chinese, kind, leading, when in rows:
        fields = [english, chinese]
        if kind != "n" or leading or when:
            fields.append(kind)
        if leading or when:
            fields.append(leading)
        if when:
            fields.append(when)
        out.append("\t".join(fields))
    return ("\r\n".join(out) + "\r\n").encode("gbk")


def composer_tool():
    tool = os.environ.get("GLOSSARY_COMPOSE") or os.path.join(ROOT, "build", "native", "bin", "glossary_compose")
    build = os.path.dirname(os.path.dirname(tool))
    if os.path.isfile(os.path.join(build, "CMakeCache.txt")):
        subprocess.run(["cmake", "--build", build, "--target", "glossary_compose", "-j", "4"],
                       check=True, stdout=subprocess.DEVNULL)
    if not os.path.isfile(tool):
        raise SystemExit("no %s: build the native tree first (cmake --build build/native)" % tool)
    return tool


def compose(lines, tables=TABLES, scoped=None):
    """lines: (role, name, enumeration[, scope]) -> [(name, chinese or None, words, unknown
    pieces)]; `scoped` receives the names whose words' senses may depend on a scope."""
    text = "".join("\t".join(line) + "\n" for line in lines).encode("utf-8")
    result = subprocess.run([composer_tool(), tables], input=text, stdout=subprocess.PIPE, check=True)
    out = []
    for line in result.stdout.decode("gbk").split("\n")[:len(lines)]:
        name, chinese, words, unknown, depends = (line.split("\t") + ["", "", "", ""])[:5]
        out.append((name, chinese or None, [w for w in words.split("+") if w], unknown.split()))
        if depends and scoped is not None:
            scoped.add(name)
    return out


def is_identifier(name):
    return (name[:1].isalpha() or name[:1] == "_") and all(
        c.isascii() and (c.isalnum() or c == "_") for c in name)


def raw_lines(paths):
    """(library, kind, name, type, member id) of each type counted once."""
    seen_types = set()
    for path in paths:
        skipping, library, current = False, os.path.basename(path), ""
        control = path.endswith("-control.tsv")
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                fields = line.rstrip("\r\n").split("\t")
                if len(fields) < 2:
                    continue
                kind, name = fields[0], fields[1]
                if kind == "library":
                    parts = name.replace("\\", "/").split("/")
                    # A library that is a module's second resource: vbscript.dll\2
                    library = "\\".join(parts[-2:]) if parts[-1].isdigit() else parts[-1]
                    library += "\tcontrol" if control else ""
                    continue
                if kind == "type":
                    skipping = name in seen_types
                    seen_types.add(name)
                    current = name
                    continue
                if skipping or not is_identifier(name):
                    continue
                yield library, kind, name, current, fields[2] if len(fields) > 2 else ""


def count(paths):
    counts = collections.Counter()
    spellings = collections.defaultdict(collections.Counter)
    kinds = collections.defaultdict(set)
    stock = collections.Counter()
    controls = collections.Counter()
    for library, kind, name, _, memid in raw_lines(paths):
        key = name.lower()
        counts[key] += 1
        spellings[key][name] += 1
        kinds[key].add(kind)
        if memid and int(memid) in STOCK_IDS:
            stock[key] += 1
        if library.endswith("\tcontrol"):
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


def libraries(paths):
    """A "library<TAB>file" line, then kind<TAB>name<TAB>enumeration number
    (constants only) for each name it holds."""
    out = ["# library<TAB>file, then kind<TAB>name<TAB>enumeration (constants: one number each)"]
    enums, last = {}, None
    for library, kind, name, current, _ in raw_lines(paths):
        library = library.split("\t")[0]
        if library != last:
            out.append("library\t" + library)
            last = library
        enum = str(enums.setdefault(current, len(enums) + 1)) if kind == "const" else ""
        out.append("%s\t%s\t%s" % (kind, name, enum) if enum else "%s\t%s" % (kind, name))
    return "\n".join(out) + "\n"


def read_counts():
    return [(f[0], int(f[1]), f[2], int(f[3]), int(f[4])) for f in read_tsv(COUNTS)]


def role_of(kinds):
    # A name some parameter has may carry a type prefix (vValue).
    return "param" if "param" in kinds.split(",") else "member"


def generate_entries(tables=TABLES):
    """The glossary's (name, chinese, words): the most frequent names, the
    common names of controls, then the rest of the controls' own names."""
    rows = read_counts()
    common = [f[0] for f in read_tsv(COMMON)]
    seen = set()
    lines = []
    for name, _, kinds, _, control in rows:
        if len(lines) < GLOSSARY_SIZE or control:
            lines.append((role_of(kinds), name, ""))
            seen.add(name.lower())
    for name in common:
        if name.lower() not in seen:
            lines.append(("member", name, ""))
            seen.add(name.lower())
    # A name whose sense its scope may decide is composed where the scope is
    # known (when loading), never looked up without it.
    scoped = set()
    entries = compose(lines, tables, scoped)
    return [e[:3] for e in entries if e[1] and e[0] not in scoped]


def glossary_bytes(entries):
    out = bytearray()
    for name, value, _ in entries:
        out += ("##%s = %s\r\n\r\n\r\n" % (name, value)).encode("gbk")
    return bytes(out)


class Synonyms(dict):
    """A word's representative: synonyms.tsv's groups, and a plural stands
    for its singular (elements: element), as it says the same."""

    def __init__(self):
        super().__init__()
        self.words = {r[0] for r in read_words()}
        for fields in read_tsv(SYNONYMS):
            group = [w.lower() for w in fields[0].split()]
            for w in group:
                self[w] = min(group)

    def get(self, word, default=None):
        for singular in (word[:-1], word[:-2], word[:-3] + "y"):
            if len(word) > 3 and word.endswith(("s", "es", "ies")) and singular in self.words:
                if word == singular + "s" or word == singular + "es" or word == singular[:-1] + "ies":
                    word = singular
                    break
        return super().get(word, word)


def synonym_map():
    return Synonyms()


def check_words(rows):
    """Different English words never share a Chinese word, but synonyms."""
    synonym_of = synonym_map()
    by_chinese = collections.defaultdict(set)
    problems = []
    own = {r[0] for r in rows if not r[4]}
    for english, value, kind, leading, when in rows:
        if kind not in CLASSES:
            problems.append("%s: class %s" % (english, kind))
        if when and english not in own:
            problems.append("%s: a sense of no word (its own row is missing)" % english)
        if value == "-" and when:
            continue  # says nothing where its sense is selected
        if value == "?":
            if when:
                problems.append("%s: a sense that says nothing" % english)
            continue  # says nothing of its own: only its senses name it
        if kind not in "ndam" or " " in english or when:
            continue  # function words, type prefixes, phrases and senses may share
        if not value:
            if kind in "ndap":
                problems.append("%s: no Chinese" % english)
            continue
        by_chinese[value].add(synonym_of.get(english, english))
        for text in (value, leading):
            try:
                text.encode("gbk")
            except UnicodeEncodeError:
                problems.append("%s: %s is not GBK" % (english, text))
        if not all(c.isalnum() or c == "_" for c in value):
            problems.append("%s: %s is no identifier" % (english, value))
    for value, group in sorted(by_chinese.items()):
        if len(group) > 1:
            problems.append("%s shared by %s" % (value, " ".join(sorted(group))))
    return problems


def generate():
    rows = read_words()
    with open(TABLES, "wb") as f:
        f.write(tables_bytes(rows))
    entries = generate_entries()
    with open(GLOSSARY, "wb") as f:
        f.write(glossary_bytes(entries))
    return entries


def check():
    rows = read_words()
    problems = check_words(rows)
    with open(TABLES, "rb") as f:
        if f.read() != tables_bytes(rows):
            problems.append("glossary-words.txt is not what words.tsv makes (glossary.py generate)")
    entries = generate_entries()
    with open(GLOSSARY, "rb") as f:
        if f.read() != glossary_bytes(entries):
            problems.append("glossary.txt is not what the composer makes (glossary.py generate)")
    if len(entries) < 1500:
        problems.append("only %d names" % len(entries))
    for p in problems:
        print(p)
    print("glossary: %d names, %d words, %s" % (len(entries), len(rows), "ok" if not problems else "PROBLEMS"))
    return 1 if problems else 0


# --- held-out measurement -------------------------------------------------

def read_libraries():
    libs, library = collections.OrderedDict(), None
    for f in read_tsv(LIBRARIES):
        if f[0] == "library":
            library = f[1]
            continue
        kind, name, enum = (f + [""])[:3]
        libs.setdefault(library, []).append((kind, name, enum))
    return libs


def halves():
    """The libraries in two halves of like size: by size, alternately."""
    libs = read_libraries()
    order = sorted(libs, key=lambda l: (-len(libs[l]), l))
    return libs, [order[0::2], order[1::2]]


def item_lines(items):
    """What the loader names: members, parameters, constants; the fields of
    records never reach a table."""
    return [("param" if k == "param" else "const" if k == "const" else "member", n,
             e if k == "const" else "") for k, n, e in items if k != "field"]


def tables_from(libs, names):
    """words.tsv cut down to the words and phrases these libraries' names
    have: what tables made from these libraries alone would hold."""
    rows = read_words()
    lines = [line for l in names for line in item_lines(libs[l])]
    used = set()
    for _, _, words, _ in compose(lines):
        used.update(words)
    kept = [r for r in rows if r[2] in "hvx" or r[0] in used]
    path = os.path.join(ROOT, "build", "glossary-heldout-words.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(tables_bytes(kept))
    return path, len(kept)


def measure(libs, names, tables, scopes=None):
    """`scopes`: a library's scope (its control's name) for its members and parameters."""
    lines = []
    for l in names:
        scope = (scopes or {}).get(l, "")
        lines += [line + (scope,) for line in item_lines(libs[l])]
    results = compose(lines, tables)
    figures = collections.OrderedDict((k, [0, 0]) for k in ("members", "parameters", "constants"))
    composed = []
    for (role, name, *_), (_, chinese, _, _) in zip(lines, results):
        key = {"member": "members", "param": "parameters", "const": "constants"}[role]
        figures[key][1] += 1
        if chinese:
            figures[key][0] += 1
            composed.append((name, chinese))
    return figures, composed


def heldout(verbose=True):
    libs, (a, b) = halves()
    report = []
    for train, test, label in ((a, b, "tables from half A, measured on half B"),
                               (b, a, "tables from half B, measured on half A")):
        tables, n = tables_from(libs, train)
        figures, composed = measure(libs, test, tables)
        report.append((label, n, figures, composed, test))
        if verbose:
            print("%s (%d words): %s" % (label, n, ", ".join(
                "%s %d/%d (%.1f%%)" % (k, v[0], v[1], 100.0 * v[0] / max(v[1], 1)) for k, v in figures.items())))
    if verbose:
        # For comparison: the shipped tables, made from both halves.
        for test, label in ((b, "half B"), (a, "half A")):
            figures, _ = measure(libs, test, TABLES)
            print("shipped tables on %s: %s" % (label, ", ".join(
                "%s %d/%d (%.1f%%)" % (k, v[0], v[1], 100.0 * v[0] / max(v[1], 1))
                for k, v in figures.items())))
        print("half A: " + " ".join(a))
        print("half B: " + " ".join(b))
    return report


def sample(seed):
    """200 shipped names and 100 composed names of the held-out half B."""
    rng = random.Random(seed)
    with open(GLOSSARY, "rb") as f:
        text = f.read().decode("gbk")
    pairs = [tuple(part.strip() for part in line[2:].split("=", 1))
             for line in text.split("\r\n") if line.startswith("##")]
    shipped = rng.sample(pairs, 200)
    _, _, _, composed, _ = heldout(verbose=False)[0]
    distinct = sorted(set(composed))
    held = rng.sample(distinct, 100)
    for name, value in shipped:
        print("shipped\t%s\t%s\t\t" % (name, value))
    for name, value in held:
        print("heldout\t%s\t%s\t\t" % (name, value))


# --- real third-party controls ---------------------------------------------

def read_thirdparty(scopes=None):
    """{part: {library: items}} of thirdparty.tsv (parts learn and heldout);
    `scopes` receives each library's control name."""
    parts, library = collections.OrderedDict(), None
    for f in read_tsv(THIRDPARTY):
        if f[0] == "library":
            library = parts.setdefault(f[2], collections.OrderedDict()).setdefault(f[1], [])
            if scopes is not None:
                scopes[f[1]] = f[6] if len(f) > 6 else ""
            continue
        kind, name, enum = (f + [""])[:3]
        library.append((kind, name, enum))
    return parts


def thirdparty(verbose=True):
    """Members, parameters and constants of each part named by the shipped tables."""
    report, scopes = {}, {}
    for part, libs in read_thirdparty(scopes).items():
        figures, composed = measure(libs, list(libs), TABLES, scopes)
        report[part] = (figures, composed)
        if verbose:
            print("%s (%s): %s" % (part, " ".join(libs), ", ".join(
                "%s %d/%d (%.1f%%)" % (k, v[0], v[1], 100.0 * v[0] / max(v[1], 1)) for k, v in figures.items())))
    return report


def thirdparty_sample(seed):
    """200 distinct names composed on the held-out part, drawn with SEED."""
    _, composed = thirdparty(verbose=False)["heldout"]
    distinct = sorted(set(composed))
    for name, value in random.Random(seed).sample(distinct, min(200, len(distinct))):
        print("thirdparty\t%s\t%s\t\t" % (name, value))


# --- words still missing (a rough split, only to find words to add) -------

def split_tokens(name):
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


def cuttable(piece, words):
    low = piece.lower()
    n = len(low)
    ok = [False] * (n + 1)
    ok[n] = True
    for i in range(n - 1, -1, -1):
        ok[i] = any(ok[j] and low[i:j] in words for j in range(i + 2, n + 1))
    return ok[0]


def missing(rows):
    words = {r[0] for r in read_words()}
    need = collections.Counter()
    for name, n in rows:
        for t in split_tokens(name):
            if not t.isdigit() and t.lower() not in words and not cuttable(t, words):
                need[t.lower()] += n
    for w, n in need.most_common():
        print("%s\t%d" % (w, n))


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "count":
        sys.stdout.write(count(argv[2:]))
    elif command == "libraries":
        sys.stdout.write(libraries(argv[2:]))
    elif command == "generate" and len(argv) == 2:
        print("%d names in %s" % (len(generate()), GLOSSARY))
    elif command == "check" and len(argv) == 2:
        return check()
    elif command == "heldout" and len(argv) == 2:
        heldout()
    elif command == "sample" and len(argv) == 3:
        sample(int(argv[2]))
    elif command == "thirdparty" and len(argv) == 2:
        thirdparty()
    elif command == "thirdparty-sample" and len(argv) == 3:
        thirdparty_sample(int(argv[2]))
    elif command == "missing" and len(argv) in (2, 3):
        if len(argv) == 3 and argv[2] == "controls":
            rows = [(r[0], r[1]) for r in read_counts() if r[4]]
        else:
            rows = [(r[0], r[1]) for r in read_counts()[:int(argv[2]) if len(argv) == 3 else GLOSSARY_SIZE]]
        missing(rows)
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
