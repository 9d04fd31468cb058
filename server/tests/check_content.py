#!/usr/bin/env python3
"""Checks the course content: every unit of both curricula (but "mine") has cards, every card
has the keys the app and the server read, ids are unique and well formed, the written example
sentences and the glossary have their shape, and the server loads every card and serves an audio
file for each."""

import argparse
import http.client
import json
import pathlib
import re
import subprocess
import sys

CURRICULA = {
    "pt": ["basics", "frases", "numeros", "verbos", "tempo", "comida", "adjetivos", "familia", "casa",
           "cidade", "burocracia", "trabalho", "madeira", "fado", "siglas", "referencia", "natureza",
           "roupa", "corpo", "lugar", "sentimentos", "adverbios", "gramatica", "mine"],
    "en": ["glue", "work", "meetings", "writing", "social", "data", "money", "life", "mine"],
}
POS = {"noun", "verb", "adj", "adv", "phrase", "num", "pron", "prep", "conj", "interj", "abbr"}
TENSES = ["presente", "pps", "imperfeito", "mais_que_perfeito", "ppc", "futuro_prox", "futuro",
          "condicional", "presente_conj", "imperfeito_conj", "futuro_conj", "imperativo"]
OPTIONAL_TEXTS = ["trans_pt", "gender", "note"]


def is_text(value):
    return isinstance(value, str) and value.strip() != ""


def check_article(article, where, problems):
    if not isinstance(article, dict):
        problems.append(f"{where}: not an object")
        return
    meanings = article.get("meanings")
    if not isinstance(meanings, list) or not meanings:
        problems.append(f"{where}: no meanings")
    elif not all(isinstance(m, dict) and is_text(m.get("trans")) for m in meanings):
        problems.append(f"{where}: a meaning without \"trans\"")
    for key, fields in (("collocations", ("t", "trans")), ("corpus", ("t",)), ("lit", ("text", "src"))):
        items = article.get(key, [])
        if not isinstance(items, list) or not all(
                isinstance(i, dict) and all(is_text(i.get(f)) for f in fields) for i in items):
            problems.append(f"{where}: \"{key}\" items need {', '.join(fields)}")
    if "synonyms" in article and not (isinstance(article["synonyms"], list)
                                      and all(is_text(s) for s in article["synonyms"])):
        problems.append(f"{where}: \"synonyms\" must be a list of texts")
    if "grammar" in article and not is_text(article["grammar"]):
        problems.append(f"{where}: \"grammar\" must be a text")


def check_conj(conj, where, problems):
    if not isinstance(conj, dict):
        problems.append(f"{where}: not an object")
        return
    for tense in TENSES:
        forms = conj.get(tense)
        if not isinstance(forms, list) or len(forms) != 5 or not all(isinstance(f, str) for f in forms):
            problems.append(f"{where}: \"{tense}\" must hold 5 forms")
        elif tense != "imperativo" and not all(f.strip() for f in forms):
            problems.append(f"{where}: \"{tense}\" has an empty form")
    for key in ("participio", "gerundio"):
        if not is_text(conj.get(key)):
            problems.append(f"{where}: no \"{key}\"")


def check_card(card, course, unit, problems):
    if not isinstance(card, dict):
        problems.append(f"{course}/{unit}: an element that is not a card object")
        return None
    cid = card.get("id")
    where = f"{course}/{unit}.json {cid!r}"
    if not isinstance(cid, str) or not re.fullmatch(rf"{course}-{unit}-[a-z0-9]+(-[a-z0-9]+)*", cid):
        problems.append(f"{where}: id must be {course}-{unit}-<slug> in a-z, 0-9 and '-'")
    for key in ("term", "trans", "trans_ru", "pos", "ex_t", "ex_trans"):
        if not is_text(card.get(key)):
            problems.append(f"{where}: \"{key}\" must be a non-empty text")
    if course == "en" and not is_text(card.get("trans_pt")):
        problems.append(f"{where}: \"trans_pt\" must be a non-empty text")
    for key in OPTIONAL_TEXTS:
        if key in card and not is_text(card[key]):
            problems.append(f"{where}: \"{key}\" must be a non-empty text when present")
    if card.get("pos") not in POS:
        problems.append(f"{where}: \"pos\" {card.get('pos')!r} is not one of {sorted(POS)}")
    if course == "pt" and card.get("pos") == "noun" and card.get("gender") not in ("m", "f", "m/f"):
        problems.append(f"{where}: a noun needs \"gender\" m, f or m/f")
    freq = card.get("freq")
    if not isinstance(freq, int) or isinstance(freq, bool) or freq < 1:
        problems.append(f"{where}: \"freq\" must be a whole number from 1")
    tags = card.get("tags")
    if not isinstance(tags, list) or not all(isinstance(t, str) for t in tags):
        problems.append(f"{where}: \"tags\" must be a list of texts")
    if "a2" in card and (not isinstance(card["a2"], bool) or course != "pt"):
        problems.append(f"{where}: \"a2\" is a boolean of pt cards")
    for key in ("entry", "entry_ru"):
        if key in card:
            check_article(card[key], f"{where} \"{key}\"", problems)
    if course == "pt" and card.get("pos") == "verb":
        if "conj" not in card:
            problems.append(f"{where}: a pt verb needs \"conj\"")
        else:
            check_conj(card["conj"], f"{where} \"conj\"", problems)
    elif "conj" in card:
        check_conj(card["conj"], f"{where} \"conj\"", problems)
    return cid


def read_content(root, problems, notes):
    cards = {course: [] for course in CURRICULA}
    seen = {}
    for course, units in CURRICULA.items():
        folder = root / course
        known = {f"{u}.json" for u in units}
        for path in sorted(folder.glob("*")) if folder.is_dir() else []:
            if path.name not in known:
                notes.append(f"{course}/{path.name}: not a unit file (the server ignores it)")
        for unit in units:
            path = folder / f"{unit}.json"
            if unit == "mine":
                if path.exists():
                    problems.append(f"{course}/mine.json: \"mine\" holds only learners' own cards")
                continue
            if not path.exists():
                problems.append(f"{course}/{unit}.json: missing (the unit has no cards)")
                continue
            try:
                data = json.loads(path.read_text(encoding="utf-8"))
            except (ValueError, UnicodeDecodeError) as error:
                problems.append(f"{course}/{unit}.json: not valid JSON: {error}")
                continue
            if not isinstance(data, list) or not data:
                problems.append(f"{course}/{unit}.json: must be a non-empty array of cards")
                continue
            for card in data:
                cid = check_card(card, course, unit, problems)
                if not isinstance(cid, str):
                    continue
                if cid in seen:
                    problems.append(f"{course}/{unit}.json: duplicate id {cid} (also in {seen[cid]})")
                    continue
                seen[cid] = f"{course}/{unit}.json"
                cards[course].append(cid)
    return cards


# The app shows articles offline from the deck; a deck that lost them would go unnoticed.
MIN_PT_ARTICLES = 100


EXAMPLE_FILE = re.compile(r"pt-(en|ru)-\d{2,}\.tsv")
CYRILLIC = re.compile(r"[А-Яа-яЁё]")


def check_examples(folder, problems):
    """The written example sentences: pt-en-NN.tsv and pt-ru-NN.tsv, one pair a line, Portuguese
    then a tab then the translation, no header, no sentence twice in a pair. Gives the count of
    pairs per language."""
    counts = {"en": 0, "ru": 0}
    seen = {"en": {}, "ru": {}}
    for path in sorted(folder.glob("*")) if folder.is_dir() else []:
        match = EXAMPLE_FILE.fullmatch(path.name)
        if not match:
            problems.append(f"examples/{path.name}: name must be pt-en-NN.tsv or pt-ru-NN.tsv")
            continue
        language = match.group(1)
        try:
            lines = path.read_bytes().decode("utf-8").split("\n")
        except UnicodeDecodeError as error:
            problems.append(f"examples/{path.name}: not UTF-8: {error}")
            continue
        if lines and lines[-1] == "":
            lines.pop()
        for number, line in enumerate(lines, 1):
            where = f"examples/{path.name}:{number}"
            parts = line.split("\t")
            if len(parts) != 2 or not all(p.strip() for p in parts):
                problems.append(f"{where}: must be a Portuguese sentence, a tab and its translation")
                continue
            if any(p != p.strip() for p in parts) or "\r" in line:
                problems.append(f"{where}: blanks around a sentence")
            source, translation = parts
            if CYRILLIC.search(source):
                problems.append(f"{where}: the first sentence must be Portuguese")
            if (language == "ru") != bool(CYRILLIC.search(translation)):
                problems.append(f"{where}: the translation is not in {'Russian' if language == 'ru' else 'English'}")
            if source in seen[language]:
                problems.append(f"{where}: the sentence is also at {seen[language][source]}")
            else:
                seen[language][source] = where
            counts[language] += 1
    return counts


GLOSSARY_FILE = re.compile(r"pt-\d{2,}\.tsv")
GLOSSARY_POS = {"noun", "adj", "verb", "adv"}


def check_glossary(folder, problems):
    """The hand-checked Portuguese words: pt-NN.tsv, one word a line as headword, part of speech,
    gender (nouns only: m, f or m/f) and a plain English gloss of at most three senses; no
    headword twice. Gives the count of words."""
    seen = {}
    for path in sorted(folder.glob("*")) if folder.is_dir() else []:
        if not GLOSSARY_FILE.fullmatch(path.name):
            problems.append(f"glossary/{path.name}: name must be pt-NN.tsv")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            where = f"glossary/{path.name}:{number}"
            parts = line.split("\t")
            if len(parts) != 4 or any(p != p.strip() for p in parts):
                problems.append(f"{where}: must be headword, part of speech, gender and gloss, tab-separated")
                continue
            headword, pos, gender, english = parts
            if not re.fullmatch(r"[^\W\d_]+(?:[ -][^\W\d_]+)*", headword):
                problems.append(f"{where}: {headword!r} is not a word")
            if pos not in GLOSSARY_POS:
                problems.append(f"{where}: part of speech {pos!r} is not one of {sorted(GLOSSARY_POS)}")
            if gender not in (("", "m", "f", "m/f") if pos == "noun" else ("",)):
                problems.append(f"{where}: gender {gender!r} where the part of speech is {pos}")
            senses = english.split(", ")
            if len(senses) > 3 or not all(senses) or re.search(r"[;()\"]", english) or CYRILLIC.search(english):
                problems.append(f"{where}: the gloss must be at most three English senses joined by ', '")
            if headword in seen:
                problems.append(f"{where}: {headword} is also at {seen[headword]}")
            seen.setdefault(headword, where)
    return len(seen)


def check_served(server, content, data, cards, problems):
    process = subprocess.Popen([server, "--port", "0", "--data", data, "--content", str(content)],
                               stdout=subprocess.PIPE, text=True)
    try:
        port = None
        for line in process.stdout:
            match = re.search(r"listening on http://127\.0\.0\.1:(\d+)", line)
            if match:
                port = int(match.group(1))
                break
        if port is None:
            problems.append("the server did not start")
            return 0
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
        served = 0
        for course, ids in cards.items():
            connection.request("GET", f"/api/deck?course={course}&limit=100000")
            deck = json.loads(connection.getresponse().read())["cards"]
            loaded = [c["id"] for c in deck]
            missing = [i for i in ids if i not in set(loaded)]
            if missing:
                problems.append(f"{course}: the server did not load {len(missing)} cards: {missing[:5]}")
            with_article = sum(1 for c in deck if isinstance(c["entry"], dict))
            print(f"{course}: {with_article} of {len(deck)} deck cards carry an article")
            if course == "pt" and with_article < MIN_PT_ARTICLES:
                problems.append(f"pt: only {with_article} deck cards carry an article (at least {MIN_PT_ARTICLES})")
            for card in deck:
                connection.request("GET", f"/tovira/audio/{card['audio']}")
                response = connection.getresponse()
                body = response.read()
                if response.status != 200 or body[:4] != b"RIFF" or body[8:12] != b"WAVE" or len(body) <= 44:
                    problems.append(f"{card['id']}: no audio file ({response.status})")
                else:
                    served += 1
        return served
    finally:
        process.terminate()
        process.wait(timeout=30)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--server", required=True)
    parser.add_argument("--content", required=True, type=pathlib.Path)
    parser.add_argument("--data", required=True, help="data folder; its audio cache is kept between runs")
    args = parser.parse_args()

    problems, notes = [], []
    cards = read_content(args.content, problems, notes)
    examples = check_examples(args.content / "examples", problems)
    glossary = check_glossary(args.content / "glossary", problems)
    served = check_served(args.server, args.content, args.data, cards, problems)
    for note in notes:
        print(f"note: {note}")
    for problem in problems:
        print(f"problem: {problem}")
    total = sum(len(ids) for ids in cards.values())
    print(f"content: {len(cards['pt'])} pt cards, {len(cards['en'])} en cards, {served} audio files served, "
          f"{examples['en']} pt-en and {examples['ru']} pt-ru example sentences, {glossary} glossary words")
    print(f"{total} cards checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
