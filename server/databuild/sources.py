"""Readers of the packaged sources the language data is made from.

Every reader returns plain Python values in a fixed order, so the same installed packages give
the same packs byte for byte.
"""

import gzip
import re
import subprocess
from pathlib import Path

DICTD = Path("/usr/share/dictd")
WORDNET = Path("/usr/share/wordnet")
APERTIUM = Path("/usr/share/apertium")
PT_GENERATOR = APERTIUM / "apertium-por-cat" / "cat-por.autogen.bin"
PT_ANALYSER = APERTIUM / "apertium-por-cat" / "por-cat.automorf.bin"
PT_TO_CA = APERTIUM / "apertium-por-cat" / "por-cat.autobil.bin"
CA_TO_EN = APERTIUM / "apertium-eng-cat" / "cat-eng.autobil.bin"
RU_ANALYSERS = [
    APERTIUM / "apertium-bel-rus" / "rus-bel.automorf.bin",
    APERTIUM / "apertium-rus-ukr" / "rus-ukr.automorf.bin",
]

_B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def _b64number(text):
    value = 0
    for ch in text:
        value = value * 64 + _B64.index(ch)
    return value


def dictd_entries(name):
    """(headword, lines of its entry) of a dictd database, in index order, without its preamble."""
    index = (DICTD / f"{name}.index").read_text(encoding="utf-8")
    with gzip.open(DICTD / f"{name}.dict.dz", "rb") as f:
        data = f.read()
    entries = []
    for line in index.splitlines():
        parts = line.split("\t")
        if len(parts) != 3 or parts[0].startswith("00-database") or parts[0].startswith("00database"):
            continue
        offset, length = _b64number(parts[1]), _b64number(parts[2])
        text = data[offset:offset + length].decode("utf-8", errors="replace")
        entries.append((parts[0], text.splitlines()))
    return entries


_POS_TAGS = {"s": "noun", "n": "noun", "vt": "verb", "vi": "verb", "v": "verb", "adj": "adj",
             "adv": "adv", "prep": "prep", "pron": "pron", "conj": "conj", "art": "art",
             "interj": "interj", "num": "num"}


def freedict_senses(headword_line, body):
    """The part of speech named on the headword line and the senses, each a list of items."""
    tags = re.findall(r"<([a-z]+)>", headword_line)
    pos = next((_POS_TAGS[t] for t in tags if t in _POS_TAGS), None)
    senses = []
    for line in body:
        line = re.sub(r"^\s*\d+\.\s*", "", line).strip()
        line = re.sub(r"\([^)]*\)", "", line)
        items = [re.sub(r"\s+", " ", i).strip() for i in re.split(r"[,;]", line)]
        items = [i for i in items if i]
        if items:
            senses.append(items)
    return pos, senses


def freedict(name):
    """{headword: (pos, senses)} of a FreeDict database, the first entry of a headword winning."""
    result = {}
    for _, lines in dictd_entries(name):
        # The index folds case; the entry's own first line keeps it ("Adão", not "adão").
        headword = re.split(r"\s+[/<]", lines[0], maxsplit=1)[0].strip() if lines else ""
        if not headword or headword in result:
            continue
        pos, senses = freedict_senses(lines[0], lines[1:])
        if senses:
            result[headword] = (pos, senses)
    return result


_CYRILLIC_GLOSS = re.compile(r"^[а-яё][а-яё -]*$")


def mueller_single_senses():
    """{English headword: Russian gloss} for the entries of the English-Russian dictionary that
    have one sense only: a numbered entry is ambiguous and gives nothing."""
    result = {}
    for headword, lines in dictd_entries("mueller7"):
        text = " ".join(line.strip() for line in lines[1:])
        text = re.sub(r"\[[^\]]*\]", " ", text)
        if re.search(r"(^|\s)\d+[.)]", text) or re.search(r"(^|\s)[а-я]\)", text):
            continue
        text = re.sub(r"\([^)]*\)", " ", text)
        text = re.sub(r"_[^\s]+", " ", text)
        first = re.split(r"[;,]", text)[0]
        first = re.sub(r"\s+", " ", first).strip()
        if _CYRILLIC_GLOSS.match(first) and len(first) <= 40:
            result.setdefault(headword, first)
    return result


def wordnet():
    """{lemma: (pos, short definition)} from the first sense WordNet lists for each lemma, nouns
    first, then verbs, adjectives and adverbs; and {lemma: tagged count}, a frequency."""
    definitions = {}
    for kind, pos in (("noun", "noun"), ("verb", "verb"), ("adj", "adj"), ("adv", "adv")):
        data = (WORDNET / f"data.{kind}").read_bytes()
        for line in (WORDNET / f"index.{kind}").read_text(encoding="utf-8").splitlines():
            if line.startswith(" "):
                continue
            fields = line.split()
            lemma = fields[0].replace("_", " ")
            if lemma in definitions:
                continue
            offset = int(fields[-int(fields[2])])
            end = data.index(b"\n", offset)
            gloss = data[offset:end].decode("utf-8", errors="replace").split("|", 1)[-1]
            gloss = gloss.split(";")[0].strip()
            if gloss:
                definitions[lemma] = (pos, gloss)
    counts = {}
    for line in (WORDNET / "cntlist.rev").read_text(encoding="utf-8").splitlines():
        fields = line.split()
        if len(fields) == 3:
            lemma = fields[0].split("%")[0].replace("_", " ")
            counts[lemma] = counts.get(lemma, 0) + int(fields[2])
    return definitions, counts


def hunspell_accepted(words, dictionary="pt_PT"):
    """The subset of `words` that the European Portuguese spelling dictionary accepts."""
    words = sorted(set(words))
    out = subprocess.run(["hunspell", "-d", dictionary, "-G"], input="\n".join(words) + "\n",
                         capture_output=True, text=True, check=True).stdout
    return set(out.split("\n")) & set(words)


def paradigms(transducer, patterns, analyser=False):
    """(lemma, tags, surface) of every path of a compiled transducer that matches the patterns."""
    command = ["lt-paradigm"] + (["-a"] if analyser else []) + [str(transducer)]
    out = subprocess.run(command, input="\n".join(patterns) + "\n", capture_output=True,
                         text=True, check=True).stdout
    result = []
    for line in out.splitlines():
        analysis, sep, surface = line.rpartition(":")
        if not sep or "<" not in analysis:
            continue
        lemma, _, tags = analysis.partition("<")
        result.append((lemma, tuple(re.findall(r"[^<>]+", "<" + tags)), surface))
    return result


def translations(bilingual, analyses):
    """{analysis: [its translations' analyses]} through a compiled bilingual transducer; an
    analysis it does not know maps to an empty list."""
    analyses = sorted(set(analyses))
    out = subprocess.run(["lt-proc", "-b", str(bilingual)], input="".join(f"^{a}$\n" for a in analyses),
                         capture_output=True, text=True, check=True).stdout
    result = {a: [] for a in analyses}
    for line in out.splitlines():
        match = re.fullmatch(r"\^(.*)\$", line)
        if match:
            source, *targets = match.group(1).split("/")
            if source in result:
                result[source] = [t for t in targets if t[:1] not in ("@", "#", "*")]
    return result
