#!/usr/bin/env python3
"""Builds the server's language data from packaged sources and the course content.

Writes into the output folder the four offline packs (pt, en, examples, ru_forms as
<id>.json.gz), their index.json and verbs.json (every verb's conjugation, which the server
loads for /api/conjugate). The same inputs give the same bytes: rows are sorted, JSON is
written compactly and gzip carries no time stamp or file name.

usage: build_packs.py --content DIR --out DIR
"""

import argparse
import gzip
import io
import json
import re
import sys
import time
from pathlib import Path

import sources

COMMON_VERBS = ["ser", "ter", "estar", "ir", "fazer", "poder", "dizer", "dar", "ver", "saber",
                "querer", "ficar", "vir", "falar", "gostar", "pôr"]
PACKS = [("pt", "Portuguese dictionary"), ("en", "English dictionary"),
         ("examples", "Example sentences"), ("ru_forms", "Russian word forms")]
# Rows of the packaged dictionaries rank after every course card of the English pack.
EN_DICTIONARY_RANK = 20000

SIMPLE_TENSES = {"pri": "presente", "ifi": "pps", "pii": "imperfeito", "fti": "futuro",
                 "cni": "condicional", "prs": "presente_conj", "pis": "imperfeito_conj",
                 "fts": "futuro_conj", "imp": "imperativo"}
PERSONS = {("p1", "sg"): 0, ("p2", "sg"): 1, ("p3", "sg"): 2, ("p1", "pl"): 3, ("p3", "pl"): 4}
TENSE_ORDER = ["presente", "pps", "imperfeito", "mais_que_perfeito", "ppc", "futuro_prox",
               "futuro", "condicional", "presente_conj", "imperfeito_conj", "futuro_conj",
               "imperativo", "conjuntivo"]


def read_cards(content):
    """Course cards by course, in file order of the sorted unit files."""
    cards = {"pt": [], "en": []}
    for course in cards:
        for path in sorted((content / course).glob("*.json")):
            cards[course].extend(c for c in json.loads(path.read_text(encoding="utf-8"))
                                 if isinstance(c, dict) and c.get("term"))
    return cards


def first_items(senses, limit=3):
    items = []
    for sense in senses:
        for item in sense:
            if item not in items:
                items.append(item)
    return items[:limit]


def ru_pivot(english, mueller):
    """A Russian gloss through an English one, only when the English side is one plain item."""
    if not english or "," in english or ";" in english:
        return None
    word = english[3:] if english.startswith("to ") else english
    return mueller.get(word) or mueller.get(word.lower())


def card_row(card, rank_key="freq"):
    row = {"t": card["term"]}
    for key, src in (("p", "pos"), ("g", "gender")):
        if card.get(src):
            row[key] = card[src]
    if isinstance(card.get(rank_key), int) and card[rank_key] > 0:
        row["r"] = card[rank_key]
    row["e"] = card.get("trans", "")
    for key, src in (("ru", "trans_ru"), ("pt", "trans_pt")):
        if card.get(src):
            row[key] = card[src]
    return row


# Brazilian and pre-1990 spellings, each with its European post-1990 counterpart.
SPELLING_FIXES = [("ô", "ó"), ("ê", "é"), ("ü", "u"), ("éi", "ei"), ("ói", "oi"),
                  ("cç", "ç"), ("ct", "t"), ("pç", "ç"), ("pt", "t")]


def words_of(text):
    return [w for w in re.split(r"[\s-]+", text) if w]


def european_spellings(headwords):
    """{headword: the European spelling of it} for the headwords the spelling dictionary accepts
    as they are or after the usual Brazilian or pre-reform changes; the rest are left out."""
    candidates = {}
    for headword in headwords:
        variants = [headword]
        for old, new in SPELLING_FIXES:
            if old in headword:
                variants.append(headword.replace(old, new))
        candidates[headword] = variants
    accepted = sources.hunspell_accepted({w for vs in candidates.values() for v in vs for w in words_of(v)})
    result = {}
    for headword, variants in candidates.items():
        good = next((v for v in variants if all(w in accepted for w in words_of(v))), None)
        if good:
            result[headword] = good
    return result


# Parts of speech of the Portuguese analyser that the pivot reads, as the packs name them.
PIVOT_POS = {"n": "noun", "adj": "adj", "vblex": "verb", "adv": "adv", "np": "name"}


def plain_lemma(analysis):
    """The words of a transducer analysis without its tags ("take<vblex># off" -> "take off")."""
    return re.sub(r"<[^>]*>", "", analysis).replace("#", "").strip()


def pivot_glosses():
    """{Portuguese lemma: (part of speech, gender or None, English)} through Catalan, from the
    Portuguese analyser's lemmas in their dictionary form and the two bilingual transducers. A
    lemma counts when the paths through Catalan end in at most three English words, all of them
    listed (the transducers carry no sense weights to pick one by), and in one part of speech, or
    in an adjective that is also a noun or an adverb; a name counts only when English writes it
    in one way that differs from Portuguese."""
    patterns = [f"*<{tag}><*>" for tag in PIVOT_POS if tag != "adv"] + ["*<adv>", "*<adv><*>"]
    citations = {}
    for lemma, tags, surface in sources.paradigms(sources.PT_ANALYSER, patterns, analyser=True):
        if surface == lemma and re.fullmatch(r"[\w' -]+", lemma):
            citations.setdefault(lemma, set()).add(lemma + "".join(f"<{t}>" for t in tags))
    catalan = sources.translations(sources.PT_TO_CA, {a for analyses in citations.values() for a in analyses})
    english = sources.translations(sources.CA_TO_EN, {c for cs in catalan.values() for c in cs})
    result = {}
    for lemma, analyses in sorted(citations.items()):
        words, kinds, genders = set(), set(), set()
        for analysis in analyses:
            for target in (e for c in catalan[analysis] for e in english[c]):
                words.add(plain_lemma(target))
                tags = re.findall(r"<([^>]+)>", analysis)
                kinds.add(tags[0])
                genders.update(t for t in tags[1:2] if t in ("m", "f"))
        if not 1 <= len(words) <= 3 or any(not w or "+" in w for w in words):
            continue
        if len(kinds) == 1:
            kind = next(iter(kinds))
        elif kinds in ({"adj", "n"}, {"adj", "adv"}):
            kind = "n" if "n" in kinds else "adj"
        else:
            continue
        if kind == "np" and (len(words) > 1 or lemma in words):
            continue
        gender = genders.pop() if len(genders) == 1 and kind == "n" else None
        result[lemma] = (PIVOT_POS[kind], gender, sorted(words, key=lambda w: (w.lower(), w)))
    return result


GLOSSARY_POS = {"noun", "adj", "verb", "adv"}


def read_glossary(folder, mueller):
    """Rows of glossary/pt-NN.tsv: Portuguese words the packaged spelling dictionary lacks or the
    pivot glosses with mixed senses, each checked and glossed by hand (headword, part of speech,
    gender of a noun, English). Malformed lines are reported and left out."""
    rows = []
    for path in sorted(folder.glob("*.tsv")):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            parts = line.split("\t")
            if len(parts) != 4 or not parts[0] or parts[1] not in GLOSSARY_POS or not parts[3]:
                print(f"build_packs: {path.name}:{number}: not a glossary row", file=sys.stderr)
                continue
            headword, pos, gender, english = parts
            row = {"t": headword, "p": pos}
            if gender:
                row["g"] = gender
            row["e"] = english
            ru = ru_pivot(english, mueller)
            if ru:
                row["ru"] = ru
            rows.append(row)
    return rows


def build_pt(cards, glossary, por_eng, eng_por, mueller):
    """Portuguese headwords: course cards, then our glossary, then the Portuguese-English
    dictionary, then the English-Portuguese one read backwards, then the Catalan pivot; packaged
    words only where the European spelling dictionary knows them."""
    glosses = {}
    for headword, (pos, senses) in por_eng.items():
        glosses.setdefault(headword, [pos, []])[1].extend(first_items(senses))
    for english, (pos, senses) in eng_por.items():
        for sense in senses:
            for portuguese in sense:
                entry = glosses.setdefault(portuguese, [pos, []])
                if entry[0] is None:
                    entry[0] = pos
                if english not in entry[1]:
                    entry[1].append(english)
    european = european_spellings(glosses)
    rows = {c["term"]: card_row(c) for c in cards}
    for row in glossary:
        rows.setdefault(row["t"], row)
    for source in sorted(glosses):
        pos, english = glosses[source]
        headword = european.get(source)
        if not headword or headword in rows or not english:
            continue
        gloss = ", ".join(english[:3])
        if pos == "verb" and not gloss.startswith("to "):
            gloss = "to " + english[0] if len(english) == 1 else gloss
        row = {"t": headword}
        if pos:
            row["p"] = pos
        row["e"] = gloss
        ru = ru_pivot(english[0] if len(english) == 1 else None, mueller)
        if ru:
            row["ru"] = ru
        rows[headword] = row
    pivot = pivot_glosses()
    european = european_spellings(pivot)
    for lemma, (pos, gender, english) in sorted(pivot.items()):
        headword = european.get(lemma)
        if not headword or headword in rows:
            continue
        row = {"t": headword, "p": pos}
        if gender:
            row["g"] = gender
        row["e"] = ", ".join("to " + e if pos == "verb" else e for e in english)
        # A name's lower-case form in the Russian dictionary is another word ("Boniface", "boniface").
        single = english[0] if len(english) == 1 else None
        ru = mueller.get(single) if pos == "name" else ru_pivot(single, mueller)
        if ru:
            row["ru"] = ru
        rows[headword] = row
    return [rows[t] for t in sorted(rows, key=lambda t: (t not in {c["term"] for c in cards}, t))]


def build_en(cards, eng_por, mueller, definitions, counts):
    """English headwords: course cards, then the English-Portuguese dictionary's headwords and the
    WordNet lemmas that carry a frequency; ranked by WordNet's tagged counts."""
    card_terms = {c["term"] for c in cards}
    rows = {c["term"]: card_row(c) for c in cards}
    by_count = sorted(counts, key=lambda lemma: (-counts[lemma], lemma))
    rank = {lemma: EN_DICTIONARY_RANK + i for i, lemma in enumerate(by_count)}
    headwords = set(eng_por) | {lemma for lemma in counts if lemma in definitions}
    for headword in sorted(headwords):
        if headword in rows:
            continue
        pos, senses = eng_por.get(headword, (None, []))
        definition = definitions.get(headword) or definitions.get(headword.lower())
        portuguese = ", ".join(first_items(senses))
        if not definition and not portuguese:
            continue
        row = {"t": headword}
        if pos or definition:
            row["p"] = pos or definition[0]
        r = rank.get(headword) or rank.get(headword.lower())
        if r:
            row["r"] = r
        row["e"] = definition[1] if definition else ""
        ru = mueller.get(headword) or mueller.get(headword.lower())
        if ru:
            row["ru"] = ru
        if portuguese:
            row["pt"] = portuguese
            if not definition:
                row["d"] = portuguese
        rows[headword] = row
    return [rows[t] for t in sorted(rows, key=lambda t: (t not in card_terms, t))]


def read_example_files(folder):
    """(pair, Portuguese, translation) of every well-formed line of pt-en-NN.tsv and
    pt-ru-NN.tsv, files in name order; malformed lines are reported and left out."""
    rows = []
    for path in sorted(folder.glob("pt-*.tsv")):
        match = re.fullmatch(r"(pt-en|pt-ru)-\d+\.tsv", path.name)
        if not match:
            print(f"build_packs: skipping {path.name}: not pt-en-NN.tsv or pt-ru-NN.tsv", file=sys.stderr)
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            parts = line.split("\t")
            if len(parts) != 2 or not parts[0].strip() or not parts[1].strip():
                if line.strip():
                    print(f"build_packs: {path.name}:{number}: not two texts", file=sys.stderr)
                continue
            rows.append((match.group(1), parts[0].strip(), parts[1].strip()))
    return rows


def build_examples(cards, folder):
    """Every card's example (Portuguese first), then the written sentence files."""
    rows, seen = [], set()

    def add(pair, s, d):
        if s and d and (pair, s) not in seen:
            seen.add((pair, s))
            rows.append({"p": pair, "s": s, "d": d})

    for card in cards["pt"]:
        add("pt-en", card.get("ex_t", "").strip(), card.get("ex_trans", "").strip())
    for card in cards["en"]:
        add("pt-en", card.get("ex_trans", "").strip(), card.get("ex_t", "").strip())
    for pair, s, d in read_example_files(folder):
        add(pair, s, d)
    return rows


def build_ru_forms():
    """Every Russian word form to its dictionary form, from the paradigms of Apertium's Russian
    analysers. A form of several words maps to itself when that is one of them, else to the
    alphabetically first."""
    patterns = [f"*<{tag}><*>" for tag in ("n", "np", "vblex", "vbmod", "adj", "adv", "prn", "num", "det")]
    lemmas = {}
    for analyser in sources.RU_ANALYSERS:
        for lemma, _, surface in sources.paradigms(analyser, patterns, analyser=True):
            form, lemma = surface.lower(), lemma.lower()
            if re.fullmatch(r"[а-яё]+(-[а-яё]+)*", form) and re.fullmatch(r"[а-яё]+(-[а-яё]+)*", lemma):
                lemmas.setdefault(form, set()).add(lemma)
    return {form: (form if form in ls else min(ls)) for form, ls in sorted(lemmas.items())}


def european_form(form):
    """The 1990 agreement dropped the circumflex of "vêem", "dêem", "crêem" and of "dêmos"."""
    form = form.replace("êem", "eem")
    return "demos" if form == "dêmos" else form


def mend_generated(conj):
    """Puts right what the generator gets wrong for whole classes of verbs: ele "deduze" for
    "deduz" (-uzir), tu "saístes" for "saíste" (the old vós ending, -air), and eles "peça" for
    "peçam" in the present subjunctive (-edir)."""
    present, perfect, subjunctive = conj["presente"], conj["pps"], conj["presente_conj"]
    if present[2].endswith("uze"):
        present[2] = present[2][:-1]
    if perfect[1].endswith("stes"):
        perfect[1] = perfect[1][:-1]
    if subjunctive[4] and subjunctive[4] == subjunctive[2]:
        subjunctive[4] += "m"


def imperative(conj):
    """The affirmative imperative as grammars give it: tu from the generator in its short
    European form ("faz", "diz" for "faze", "dize"), or the present's third person where the
    generator has none or gives the subjunctive's ("saia" for "sai"); the other persons are the
    present subjunctive's. Eu has none."""
    forms = list(conj["imperativo"])
    third, subjunctive = conj["presente"][2], conj["presente_conj"]
    if not forms[1] or forms[1] == subjunctive[2]:
        forms[1] = third
    elif forms[1].endswith("e") and forms[1][:-1] == third:
        forms[1] = third
    forms[2:5] = subjunctive[2:5]
    forms[0] = ""
    return forms


def build_verbs(pt_rows):
    """Every verb the Portuguese generator conjugates whose infinitive the spelling dictionary
    accepts, with its forms by tense key; the compound tenses built from ter and ir."""
    patterns = [f"*<{tag}><*>" for tag in ("vblex", "vbser", "vbhaver", "vbmod")]
    slots = {}
    for lemma, tags, surface in sources.paradigms(sources.PT_GENERATOR, patterns):
        if not re.fullmatch(r"[a-zà-ü]+", lemma) or not re.fullmatch(r"[a-zà-ü]+", surface):
            continue
        verb = slots.setdefault(lemma, {})
        kind = tags[1] if len(tags) > 1 else ""
        if kind in SIMPLE_TENSES and len(tags) >= 4 and (tags[2], tags[3]) in PERSONS:
            verb.setdefault((SIMPLE_TENSES[kind], PERSONS[(tags[2], tags[3])]), surface)
        elif kind == "pp" and tags[2:] == ("m", "sg"):
            verb.setdefault(("participio", -1), surface)
        elif kind == "ger":
            verb.setdefault(("gerundio", -1), surface)
    lemmas = sorted(slots)
    accepted = sources.hunspell_accepted(lemmas)
    glosses = {}
    for row in pt_rows:
        glosses.setdefault(row["t"], row)

    def tense(lemma, key):
        return [slots[lemma].get((key, p), "") for p in range(5)]

    verbs = []
    for lemma in lemmas:
        if lemma not in accepted or ("presente", 0) not in slots[lemma]:
            continue
        conj = {key: [european_form(f) for f in tense(lemma, key)] for key in SIMPLE_TENSES.values()}
        mend_generated(conj)
        conj["imperativo"] = imperative(conj)
        participle = slots[lemma].get(("participio", -1), "")
        conj["ppc"] = [f"{t} {participle}" for t in tense("ter", "presente")]
        conj["mais_que_perfeito"] = [f"{t} {participle}" for t in tense("ter", "imperfeito")]
        conj["futuro_prox"] = [f"{i} {lemma}" for i in tense("ir", "presente")]
        conj["conjuntivo"] = list(conj["presente_conj"])
        ordered = {key: conj[key] for key in TENSE_ORDER}
        ordered["participio"] = participle
        ordered["gerundio"] = slots[lemma].get(("gerundio", -1), "")
        row = glosses.get(lemma, {})
        gloss = row.get("e", "")
        verbs.append({"inf": lemma, "gloss": gloss, "r": row.get("r", 99999), "conj": ordered})
    common = {v: i for i, v in enumerate(COMMON_VERBS)}
    verbs.sort(key=lambda v: (common.get(v["inf"], len(common)), not v["gloss"], v["r"], v["inf"]))
    for verb in verbs:
        del verb["r"]
    return verbs


def gzip_bytes(value):
    raw = json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    buffer = io.BytesIO()
    with gzip.GzipFile(filename="", mode="wb", fileobj=buffer, mtime=0, compresslevel=9) as f:
        f.write(raw)
    return buffer.getvalue()


def write_if_changed(path, data):
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--content", type=Path, required=True)
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()
    started = time.monotonic()
    args.out.mkdir(parents=True, exist_ok=True)

    cards = read_cards(args.content)
    por_eng = sources.freedict("freedict-por-eng")
    eng_por = sources.freedict("freedict-eng-por")
    mueller = sources.mueller_single_senses()
    definitions, counts = sources.wordnet()

    glossary = read_glossary(args.content / "glossary", mueller)
    packs = {
        "pt": build_pt(cards["pt"], glossary, por_eng, eng_por, mueller),
        "en": build_en(cards["en"], eng_por, mueller, definitions, counts),
        "examples": build_examples(cards, args.content / "examples"),
        "ru_forms": build_ru_forms(),
    }
    verbs = build_verbs(packs["pt"])

    index = {"packs": []}
    for pack_id, title in PACKS:
        data = gzip_bytes(packs[pack_id])
        write_if_changed(args.out / f"{pack_id}.json.gz", data)
        index["packs"].append({"id": pack_id, "title": title, "entries": len(packs[pack_id]), "bytes": len(data)})
    write_if_changed(args.out / "verbs.json",
                     json.dumps({"verbs": verbs}, ensure_ascii=False, separators=(",", ":")).encode("utf-8"))
    write_if_changed(args.out / "index.json",
                     (json.dumps(index, ensure_ascii=False, indent=2) + "\n").encode("utf-8"))

    ru_share = {pid: sum(1 for r in packs[pid] if r.get("ru")) / max(1, len(packs[pid])) for pid in ("pt", "en")}
    print(f"build_packs: pt {len(packs['pt'])} ({ru_share['pt']:.0%} with ru), "
          f"en {len(packs['en'])} ({ru_share['en']:.0%} with ru), examples {len(packs['examples'])}, "
          f"ru_forms {len(packs['ru_forms'])}, verbs {len(verbs)} "
          f"({sum(1 for v in verbs if v['gloss'])} glossed) in {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    main()
