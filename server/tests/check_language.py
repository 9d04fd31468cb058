#!/usr/bin/env python3
"""The server's language services against the real server binary: conjugation of the irregular
verbs checked by hand, form readings, the verb list, the ranked search and the example look-up
on a small pack written here, the four built packs downloaded over HTTP with their format, and
the 400 answers to hostile input."""

import argparse
import gzip
import http.client
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

ARGS = None

TENSE_KEYS = ["presente", "pps", "imperfeito", "mais_que_perfeito", "ppc", "futuro_prox", "futuro",
              "condicional", "presente_conj", "imperfeito_conj", "futuro_conj", "imperativo", "conjuntivo"]
COMMON_VERBS = ["ser", "ter", "estar", "ir", "fazer", "poder", "dizer", "dar", "ver", "saber",
                "querer", "ficar", "vir", "falar", "gostar", "pôr"]

# Forms in pronoun order (eu, tu, ele/ela, nós, eles/elas), written out from a grammar of
# European Portuguese after the 1990 agreement ("veem", "deem"); "-" is the imperative's empty eu.
SIMPLE = ["presente", "pps", "imperfeito", "futuro", "condicional", "presente_conj",
          "imperfeito_conj", "futuro_conj", "imperativo"]
VERBS = {
    "ser": ("sido sendo", "sou és é somos são | fui foste foi fomos foram | era eras era éramos eram | "
            "serei serás será seremos serão | seria serias seria seríamos seriam | seja sejas seja sejamos sejam | "
            "fosse fosses fosse fôssemos fossem | for fores for formos forem | - sê seja sejamos sejam"),
    "ir": ("ido indo", "vou vais vai vamos vão | fui foste foi fomos foram | ia ias ia íamos iam | "
           "irei irás irá iremos irão | iria irias iria iríamos iriam | vá vás vá vamos vão | "
           "fosse fosses fosse fôssemos fossem | for fores for formos forem | - vai vá vamos vão"),
    "ter": ("tido tendo", "tenho tens tem temos têm | tive tiveste teve tivemos tiveram | "
            "tinha tinhas tinha tínhamos tinham | terei terás terá teremos terão | "
            "teria terias teria teríamos teriam | tenha tenhas tenha tenhamos tenham | "
            "tivesse tivesses tivesse tivéssemos tivessem | tiver tiveres tiver tivermos tiverem | "
            "- tem tenha tenhamos tenham"),
    "estar": ("estado estando", "estou estás está estamos estão | estive estiveste esteve estivemos estiveram | "
              "estava estavas estava estávamos estavam | estarei estarás estará estaremos estarão | "
              "estaria estarias estaria estaríamos estariam | esteja estejas esteja estejamos estejam | "
              "estivesse estivesses estivesse estivéssemos estivessem | "
              "estiver estiveres estiver estivermos estiverem | - está esteja estejamos estejam"),
    "haver": ("havido havendo", "hei hás há havemos hão | houve houveste houve houvemos houveram | "
              "havia havias havia havíamos haviam | haverei haverás haverá haveremos haverão | "
              "haveria haverias haveria haveríamos haveriam | haja hajas haja hajamos hajam | "
              "houvesse houvesses houvesse houvéssemos houvessem | houver houveres houver houvermos houverem | "
              "- há haja hajamos hajam"),
    "pôr": ("posto pondo", "ponho pões põe pomos põem | pus puseste pôs pusemos puseram | "
            "punha punhas punha púnhamos punham | porei porás porá poremos porão | "
            "poria porias poria poríamos poriam | ponha ponhas ponha ponhamos ponham | "
            "pusesse pusesses pusesse puséssemos pusessem | puser puseres puser pusermos puserem | "
            "- põe ponha ponhamos ponham"),
    "fazer": ("feito fazendo", "faço fazes faz fazemos fazem | fiz fizeste fez fizemos fizeram | "
              "fazia fazias fazia fazíamos faziam | farei farás fará faremos farão | "
              "faria farias faria faríamos fariam | faça faças faça façamos façam | "
              "fizesse fizesses fizesse fizéssemos fizessem | fizer fizeres fizer fizermos fizerem | "
              "- faz faça façamos façam"),
    "dizer": ("dito dizendo", "digo dizes diz dizemos dizem | disse disseste disse dissemos disseram | "
              "dizia dizias dizia dizíamos diziam | direi dirás dirá diremos dirão | "
              "diria dirias diria diríamos diriam | diga digas diga digamos digam | "
              "dissesse dissesses dissesse disséssemos dissessem | disser disseres disser dissermos disserem | "
              "- diz diga digamos digam"),
    "ver": ("visto vendo", "vejo vês vê vemos veem | vi viste viu vimos viram | via vias via víamos viam | "
            "verei verás verá veremos verão | veria verias veria veríamos veriam | veja vejas veja vejamos vejam | "
            "visse visses visse víssemos vissem | vir vires vir virmos virem | - vê veja vejamos vejam"),
    "vir": ("vindo vindo", "venho vens vem vimos vêm | vim vieste veio viemos vieram | "
            "vinha vinhas vinha vínhamos vinham | virei virás virá viremos virão | "
            "viria virias viria viríamos viriam | venha venhas venha venhamos venham | "
            "viesse viesses viesse viéssemos viessem | vier vieres vier viermos vierem | "
            "- vem venha venhamos venham"),
    "dar": ("dado dando", "dou dás dá damos dão | dei deste deu demos deram | dava davas dava dávamos davam | "
            "darei darás dará daremos darão | daria darias daria daríamos dariam | dê dês dê demos deem | "
            "desse desses desse déssemos dessem | der deres der dermos derem | - dá dê demos deem"),
    "trazer": ("trazido trazendo", "trago trazes traz trazemos trazem | trouxe trouxeste trouxe trouxemos trouxeram | "
               "trazia trazias trazia trazíamos traziam | trarei trarás trará traremos trarão | "
               "traria trarias traria traríamos trariam | traga tragas traga tragamos tragam | "
               "trouxesse trouxesses trouxesse trouxéssemos trouxessem | "
               "trouxer trouxeres trouxer trouxermos trouxerem | - traz traga tragamos tragam"),
    "caber": ("cabido cabendo", "caibo cabes cabe cabemos cabem | coube coubeste coube coubemos couberam | "
              "cabia cabias cabia cabíamos cabiam | caberei caberás caberá caberemos caberão | "
              "caberia caberias caberia caberíamos caberiam | caiba caibas caiba caibamos caibam | "
              "coubesse coubesses coubesse coubéssemos coubessem | couber couberes couber coubermos couberem | "
              "- cabe caiba caibamos caibam"),
    "querer": ("querido querendo", "quero queres quer queremos querem | quis quiseste quis quisemos quiseram | "
               "queria querias queria queríamos queriam | quererei quererás quererá quereremos quererão | "
               "quereria quererias quereria quereríamos quereriam | queira queiras queira queiramos queiram | "
               "quisesse quisesses quisesse quiséssemos quisessem | quiser quiseres quiser quisermos quiserem | "
               "- quer queira queiramos queiram"),
    "saber": ("sabido sabendo", "sei sabes sabe sabemos sabem | soube soubeste soube soubemos souberam | "
              "sabia sabias sabia sabíamos sabiam | saberei saberás saberá saberemos saberão | "
              "saberia saberias saberia saberíamos saberiam | saiba saibas saiba saibamos saibam | "
              "soubesse soubesses soubesse soubéssemos soubessem | souber souberes souber soubermos souberem | "
              "- sabe saiba saibamos saibam"),
    "poder": ("podido podendo", "posso podes pode podemos podem | pude pudeste pôde pudemos puderam | "
              "podia podias podia podíamos podiam | poderei poderás poderá poderemos poderão | "
              "poderia poderias poderia poderíamos poderiam | possa possas possa possamos possam | "
              "pudesse pudesses pudesse pudéssemos pudessem | puder puderes puder pudermos puderem | "
              "- pode possa possamos possam"),
    # Classes of verbs the generator gets wrong (-edir, -air, -guir, -uzir).
    "pedir": ("pedido pedindo", "peço pedes pede pedimos pedem | pedi pediste pediu pedimos pediram | "
              "pedia pedias pedia pedíamos pediam | pedirei pedirás pedirá pediremos pedirão | "
              "pediria pedirias pediria pediríamos pediriam | peça peças peça peçamos peçam | "
              "pedisse pedisses pedisse pedíssemos pedissem | pedir pedires pedir pedirmos pedirem | "
              "- pede peça peçamos peçam"),
    "sair": ("saído saindo", "saio sais sai saímos saem | saí saíste saiu saímos saíram | "
             "saía saías saía saíamos saíam | sairei sairás sairá sairemos sairão | "
             "sairia sairias sairia sairíamos sairiam | saia saias saia saiamos saiam | "
             "saísse saísses saísse saíssemos saíssem | sair saíres sair sairmos saírem | "
             "- sai saia saiamos saiam"),
    "seguir": ("seguido seguindo", "sigo segues segue seguimos seguem | segui seguiste seguiu seguimos seguiram | "
               "seguia seguias seguia seguíamos seguiam | seguirei seguirás seguirá seguiremos seguirão | "
               "seguiria seguirias seguiria seguiríamos seguiriam | siga sigas siga sigamos sigam | "
               "seguisse seguisses seguisse seguíssemos seguissem | seguir seguires seguir seguirmos seguirem | "
               "- segue siga sigamos sigam"),
    "deduzir": ("deduzido deduzindo", "deduzo deduzes deduz deduzimos deduzem | "
                "deduzi deduziste deduziu deduzimos deduziram | deduzia deduzias deduzia deduzíamos deduziam | "
                "deduzirei deduzirás deduzirá deduziremos deduzirão | "
                "deduziria deduzirias deduziria deduziríamos deduziriam | deduza deduzas deduza deduzamos deduzam | "
                "deduzisse deduzisses deduzisse deduzíssemos deduzissem | "
                "deduzir deduzires deduzir deduzirmos deduzirem | - deduz deduza deduzamos deduzam"),
}

# Every reading of a form: verb, tense, person.
FORM_READINGS = {
    "pus": {("pôr", "pps", 0)},
    "fiz": {("fazer", "pps", 0)},
    "vou": {("ir", "presente", 0)},
    "foi": {("ir", "pps", 2), ("ser", "pps", 2)},
    "for": {("ir", "futuro_conj", 0), ("ir", "futuro_conj", 2), ("ser", "futuro_conj", 0),
            ("ser", "futuro_conj", 2)},
    "feito": {("fazer", "participio", -1)},
    "pos": {("pôr", "pps", 2)},
    "saíste": {("sair", "pps", 1)},
}


class Server:
    """The real binary on a free port of 127.0.0.1 with the given language data."""

    def __init__(self, packs, content):
        self.data = tempfile.TemporaryDirectory()
        self.process = subprocess.Popen(
            [ARGS.server, "--port", "0", "--data", self.data.name, "--content", str(content),
             "--packs", str(packs)], stdout=subprocess.PIPE, text=True)
        self.port = None
        for line in self.process.stdout:
            match = re.search(r"listening on http://127\.0\.0\.1:(\d+)", line)
            if match:
                self.port = int(match.group(1))
                break
        if self.port is None:
            raise RuntimeError("the server did not start")

    def request(self, path, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        connection.request("GET", path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def json(self, path):
        response, body = self.request(path)
        return response.status, json.loads(body) if body else None

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=30)
        self.data.cleanup()


def quote(text):
    return urllib.parse.quote(text, safe="")


class BuiltData(unittest.TestCase):
    """The data the build made, served by the real server."""

    @classmethod
    def setUpClass(cls):
        cls.server = Server(ARGS.packs, ARGS.content)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def test_irregular_verbs_in_every_tense(self):
        ter = self.conjugation("ter")
        ir = self.conjugation("ir")
        for verb, (nonfinite, table) in VERBS.items():
            with self.subTest(verb=verb):
                conj = self.conjugation(verb)
                self.assertEqual(list(conj), TENSE_KEYS + ["participio", "gerundio"])
                participle, gerund = nonfinite.split()
                self.assertEqual((conj["participio"], conj["gerundio"]), (participle, gerund))
                for tense, forms in zip(SIMPLE, table.split(" | ")):
                    expected = ["" if f == "-" else f for f in forms.split()]
                    self.assertEqual(conj[tense], expected, f"{verb} {tense}")
                self.assertEqual(conj["ppc"], [f"{t} {participle}" for t in ter["presente"]])
                self.assertEqual(conj["mais_que_perfeito"], [f"{t} {participle}" for t in ter["imperfeito"]])
                self.assertEqual(conj["futuro_prox"], [f"{i} {verb}" for i in ir["presente"]])
                self.assertEqual(conj["conjuntivo"], conj["presente_conj"])

    def conjugation(self, verb):
        status, answer = self.server.json(f"/api/conjugate?v={quote(verb)}")
        self.assertEqual(status, 200, verb)
        self.assertEqual(answer["verb"], verb)
        self.assertTrue(answer["gloss"], f"{verb} has no gloss")
        return answer["conj"]

    def test_form_gives_every_reading(self):
        for form, readings in FORM_READINGS.items():
            with self.subTest(form=form):
                status, answer = self.server.json(f"/api/conjugate?form={quote(form)}")
                self.assertEqual(status, 200)
                got = {(m["verb"], m["tense"], m["person"]) for m in answer["matches"]}
                self.assertEqual(got, readings)
                self.assertTrue(all(m["gloss"] for m in answer["matches"]))

    def test_list_starts_with_common_verbs_and_has_glosses(self):
        status, answer = self.server.json("/api/conjugate?list")
        self.assertEqual(status, 200)
        verbs = answer["verbs"]
        self.assertGreaterEqual(len(verbs), 1000)
        self.assertEqual([v["inf"] for v in verbs[:16]], COMMON_VERBS)
        self.assertTrue(all(v["gloss"] and v["inf"] for v in verbs))
        self.assertEqual(len({v["inf"] for v in verbs}), len(verbs))

    def test_unknown_verb_is_404_with_error(self):
        status, answer = self.server.json("/api/conjugate?v=xyzzar")
        self.assertEqual(status, 404)
        self.assertIn("xyzzar", answer["error"])

    def test_lookup_and_article_use_the_verb_table(self):
        _, table = self.server.json("/api/conjugate?v=ser")
        status, looked_up = self.server.json("/api/lookup?q=fomos")
        self.assertEqual(status, 200)
        self.assertEqual(looked_up["card"]["term"], "ser")
        self.assertEqual(looked_up["conj"], table["conj"])
        _, entry = self.server.json(f"/api/entry/{looked_up['card']['id']}")
        self.assertEqual(entry["entry"]["conj"], table["conj"])
        _, deck = self.server.json("/api/deck?course=pt&limit=2000")
        in_deck = [c for c in deck["cards"] if c["id"] == looked_up["card"]["id"]]
        self.assertEqual([c["entry"]["conj"] for c in in_deck], [table["conj"]])

    def test_packs_download_with_length_and_strong_etag(self):
        status, index = self.server.json("/packs-v1/index.json")
        self.assertEqual(status, 200)
        committed = json.loads(pathlib.Path(ARGS.committed_index).read_text(encoding="utf-8"))
        self.assertEqual(index, committed, "server/packs/index.json differs from what the build makes")
        self.assertEqual([(p["id"], p["title"]) for p in index["packs"]],
                         [("pt", "Portuguese dictionary"), ("en", "English dictionary"),
                          ("examples", "Example sentences"), ("ru_forms", "Russian word forms")])
        for pack in index["packs"]:
            with self.subTest(pack=pack["id"]):
                response, body = self.server.request(f"/packs-v1/{pack['id']}.json.gz")
                self.assertEqual(response.status, 200)
                self.assertEqual(int(response.getheader("Content-Length")), len(body))
                self.assertEqual(len(body), pack["bytes"])
                etag = response.getheader("ETag")
                self.assertRegex(etag, r'^"[0-9a-f]{32}"$')
                again, _ = self.server.request(f"/packs-v1/{pack['id']}.json.gz", {"If-None-Match": etag})
                self.assertEqual(again.status, 304)
                self.assertEqual(body[:2], b"\x1f\x8b")
                value = json.loads(gzip.decompress(body).decode("utf-8"))
                self.assertEqual(len(value), pack["entries"])
                CHECKS[pack["id"]](self, value)
        response, body = self.server.request("/packs-v1/nothing.json.gz")
        self.assertEqual(response.status, 404)
        self.assertIn("error", json.loads(body))


def check_words(test, rows, minimum, with_gloss):
    test.assertIsInstance(rows, list)
    test.assertGreaterEqual(len(rows), minimum)
    kinds = {"t": str, "p": str, "g": str, "r": int, "e": str, "ru": str, "pt": str, "d": str}
    for row in rows:
        test.assertIsInstance(row, dict)
        test.assertTrue(set(row) <= set(kinds), row)
        for key, value in row.items():
            test.assertIsInstance(value, kinds[key], row)
        test.assertTrue(row["t"].strip(), row)
        test.assertTrue(row.get(with_gloss) or row.get("d"), row)
    test.assertEqual(len({r["t"] for r in rows}), len(rows), "headwords repeat")


def check_examples(test, rows):
    pairs = {"pt-en": 0, "pt-ru": 0}
    for row in rows:
        test.assertEqual(set(row), {"p", "s", "d"})
        test.assertIn(row["p"], pairs)
        test.assertTrue(row["s"].strip() and row["d"].strip(), row)
        pairs[row["p"]] += 1
    test.assertGreaterEqual(pairs["pt-en"], ARGS.min_pt_en)
    test.assertGreaterEqual(pairs["pt-ru"], ARGS.min_pt_ru)


def check_ru_forms(test, forms):
    test.assertIsInstance(forms, dict)
    test.assertGreaterEqual(len(forms), 200000)
    test.assertEqual(forms.get("книги"), "книга")
    test.assertTrue(all(isinstance(v, str) and v for v in forms.values()))


CHECKS = {
    "pt": lambda test, rows: check_words(test, rows, ARGS.min_pt, "e"),
    "en": lambda test, rows: check_words(test, rows, 15000, "e"),
    "examples": check_examples,
    "ru_forms": check_ru_forms,
}


# A small word list whose ranking is worked out by hand.
FIXTURE_PT = [
    {"t": "casamento", "e": "wedding", "r": 1},
    {"t": "casa", "p": "noun", "g": "f", "e": "house, home", "ru": "дом", "r": 5},
    {"t": "casa de banho", "e": "bathroom", "r": 2},
    {"t": "a minha casa", "e": "my house", "r": 3},
    {"t": "lar", "e": "home, house", "r": 4},
    {"t": "não", "e": "no, not", "r": 6},
    {"t": "pão", "e": "bread"},
    {"t": "livro", "e": "book", "ru": "книга", "r": 7},
    {"t": "cas", "d": "a fallback gloss"},
] + [{"t": f"casa{i:02d}", "e": "a small home"} for i in range(30)]
FIXTURE_EXAMPLES = [
    {"p": "pt-en", "s": "Comprei dois pães e um bolo na padaria.", "d": "I bought two loaves."},
    {"p": "pt-en", "s": "O pão está quente.", "d": "The bread is warm."},
    {"p": "pt-en", "s": "Quero pão, por favor.", "d": "Bread, please (comma after the word)."},
    {"p": "pt-ru", "s": "O pão é bom.", "d": "Хлеб хороший."},
    {"p": "pt-en", "s": "Os jardins de Lisboa são bonitos e grandes.", "d": "Lisbon's gardens are pretty."},
    {"p": "pt-en", "s": "As casas da aldeia são brancas.", "d": "The village houses are white."},
]


class FixtureData(unittest.TestCase):
    """Search and examples on a small pack whose answers are known."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        folder = pathlib.Path(cls.folder.name)
        packs = {"pt": FIXTURE_PT, "en": [{"t": "house", "e": "a building", "pt": "casa"}],
                 "examples": FIXTURE_EXAMPLES, "ru_forms": {"книги": "книга"}}
        index = {"packs": []}
        for pack_id, value in packs.items():
            data = gzip.compress(json.dumps(value, ensure_ascii=False).encode("utf-8"))
            (folder / f"{pack_id}.json.gz").write_bytes(data)
            index["packs"].append({"id": pack_id, "title": pack_id, "entries": len(value), "bytes": len(data)})
        (folder / "index.json").write_text(json.dumps(index), encoding="utf-8")
        (folder / "verbs.json").write_text(json.dumps({"verbs": [
            {"inf": "pôr", "gloss": "to put", "conj": {"presente": ["ponho", "pões", "põe", "pomos", "põem"]}}]}),
            encoding="utf-8")
        cls.server = Server(folder, ARGS.fixture_content)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
        cls.folder.cleanup()

    def terms(self, query, course="pt"):
        status, answer = self.server.json(f"/api/search?q={quote(query)}&course={course}")
        self.assertEqual(status, 200, answer)
        return [w["term"] for w in answer["words"]]

    def test_search_ranks_by_tier_then_rank(self):
        terms = self.terms("casa")
        # Whole headword by rank, then a last word, then prefixes: ranked ones before unranked.
        self.assertEqual(terms[:5], ["casa de banho", "casa", "a minha casa", "casamento", "casa00"])
        self.assertEqual(len(terms), 25)
        self.assertEqual(self.terms("house"), ["a minha casa", "lar", "casa"])
        self.assertEqual(self.terms("Nao "), ["não"])
        self.assertEqual(self.terms("a"), [])

    def test_search_hit_keys_and_fallback_gloss(self):
        _, answer = self.server.json("/api/search?q=cas&course=pt")
        hit = next(w for w in answer["words"] if w["term"] == "cas")
        self.assertEqual(hit, {"term": "cas", "trans": "a fallback gloss", "trans_ru": None,
                               "trans_pt": "a fallback gloss", "pos": None, "gender": None})
        _, answer = self.server.json("/api/search?q=casa&course=pt")
        self.assertEqual(answer["words"][1], {"term": "casa", "trans": "house, home", "trans_ru": "дом",
                                              "trans_pt": None, "pos": "noun", "gender": "f"})
        self.assertEqual(self.terms("house", "en"), ["house"])

    def test_search_takes_russian_form_as_its_lemma(self):
        self.assertEqual(self.terms("книги"), ["livro"])

    def test_examples_find_plurals_shortest_first(self):
        def sentences(word, pair="pt-en", limit=3):
            status, answer = self.server.json(f"/api/examples?q={quote(word)}&pair={pair}&limit={limit}")
            self.assertEqual(status, 200, answer)
            return [e["src"] for e in answer["examples"]]

        self.assertEqual(sentences("pão"), ["O pão está quente.", "Comprei dois pães e um bolo na padaria."])
        self.assertEqual(sentences("pão", limit=1), ["O pão está quente."])
        self.assertEqual(sentences("pão", "pt-ru"), ["O pão é bom."])
        self.assertEqual(len(sentences("jardim")), 1)
        self.assertEqual(len(sentences("casa")), 1)
        self.assertEqual(sentences("x"), [])

    def test_hostile_input_is_refused_with_400(self):
        long_query = "a" * 201
        cases = [
            ("search without q", "/api/search?course=pt"),
            ("search over 200 characters", f"/api/search?q={long_query}&course=pt"),
            ("search in an unknown course", "/api/search?q=casa&course=xx"),
            ("search with invalid UTF-8", "/api/search?q=%C3%28&course=pt"),
            ("search with an overlong encoding", "/api/search?q=%C0%AF&course=pt"),
            ("search with a NUL", "/api/search?q=ca%00sa&course=pt"),
            ("examples in an unknown pair", "/api/examples?q=casa&pair=pt-fr&limit=3"),
            ("examples with limit 0", "/api/examples?q=casa&pair=pt-en&limit=0"),
            ("examples with limit 11", "/api/examples?q=casa&pair=pt-en&limit=11"),
            ("examples with limit not a number", "/api/examples?q=casa&pair=pt-en&limit=3x"),
            ("examples over 200 characters", f"/api/examples?q={long_query}&pair=pt-en"),
            ("examples with invalid UTF-8", "/api/examples?q=%FF&pair=pt-en"),
            ("verb with a slash", "/api/conjugate?v=p%C3%B4r%2F..%2Fetc"),
            ("verb with a NUL", "/api/conjugate?v=p%C3%B4r%00"),
            ("verb with invalid UTF-8", "/api/conjugate?v=%ED%A0%80"),
            ("verb over 200 characters", f"/api/conjugate?v={long_query}"),
            ("form with a slash", "/api/conjugate?form=a%2Fb"),
            ("conjugate without a question", "/api/conjugate"),
            ("lookup over 200 characters", f"/api/lookup?q={long_query}"),
        ]
        for name, path in cases:
            with self.subTest(name):
                status, answer = self.server.json(path)
                self.assertEqual(status, 400)
                self.assertTrue(answer["error"])
        status, _ = self.server.json("/api/search?q=" + "a" * 200 + "&course=pt")
        self.assertEqual(status, 200)


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--server", required=True)
    parser.add_argument("--packs", required=True, type=pathlib.Path)
    parser.add_argument("--committed-index", required=True, type=pathlib.Path)
    parser.add_argument("--content", required=True, type=pathlib.Path)
    parser.add_argument("--fixture-content", required=True, type=pathlib.Path)
    parser.add_argument("--min-pt", type=int, required=True)
    parser.add_argument("--min-pt-en", type=int, required=True)
    parser.add_argument("--min-pt-ru", type=int, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
