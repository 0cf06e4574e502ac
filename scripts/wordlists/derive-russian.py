#!/usr/bin/env python3
"""Derives the Russian word list of the passphrase generator.

The words are nouns of Alexander I. Lebedev's Russian hunspell dictionary
(Debian package hunspell-ru, ru_RU.dic and ru_RU.aff), ranked by how often
their forms occur in the Russian fortune files (Debian package fortunes-ru),
which serve only as a measure of how common a word is and are not shipped.

Kept: dictionary entries whose flags are all noun inflections, 4 to 8
lowercase letters а-я (words with ё are left out, so nobody wonders which
letter to type), not an inflected form of another entry (жены, пути), not in
the exclusions below. The forms of each noun, generated from its suffix
rules, count towards it. The most frequent COUNT are written in alphabetical
order.

    apt-get download hunspell-ru fortunes-ru
    dpkg-deb -x hunspell-ru_*.deb x; dpkg-deb -x fortunes-ru_*.deb x
    scripts/wordlists/derive-russian.py x/usr/share/hunspell x/usr/share/games/fortunes/ru \
        > src/tools/logic/wordlists/russian.txt
"""

import argparse
import collections
import pathlib
import re
import sys

NOUN_FLAGS = set("KJIHFNEGO")
WORD = re.compile("[а-я]{4,8}")

# Rude, sexual, medical, ethnic, religious and political words, personal and
# place names and other words a passphrase shown on screen had better not hold.
EXCLUDED = set("""
аборт агностик адам аллах аллен алексин алименты альфонс амур анаконда анус апостол арнаут армянин атеизм атеист
баба бабье бакс баланда бандит бедра бедро беломор библия бигамия бирюза блудни блядь бордель браунинг бритт бурят
бюст быдло вазелин вантуз ванька вебер венчание вероника вибратор виктория виолетта вирус водка волга выкидыш выпивка
гаусс геморрой геноцид гетера гоголь голуба горгона грек грудь грузин гуманоид девка дерьмо джонатан дивчина димедрол
дура дурак дурдом дуралей дурочка дурь дьявол дьюар евнух еврей еврейка епископ еретик ересь жопа зад задница зачатие
зародыш золушка иероглиф изабелла икона имам импотент индеец индиец инфаркт интим иуда иудаизм ислам казак кант каупер
картер католик квакер кларк климакс клизма клитор колготки копчик крис кукиш купидон лобок лоно максвелл максим
марсель мартен мачеха мент мерзавец мерин мессия мечеть минет монгол москаль мочой мулла мурло наполеон негр немец
ньютон омар онанизм оргазм оспа паскаль пенис перс петтинг плейбой понос попа похоть прус раба рабыня раджа рожа рожей
самец самка сатана секс сифилис стерва стриптиз сука султан сучка талмуд теща трус труп убийство урод фашизм форд
холоп хрен целлюлит цезарь чукча шовинизм шлюха эрекция эротика юпитер
аврора болван виселица германий глория говно голгофа гарем грибоед дина дурачина зараза идиот казнь киллер китаец
линкольн любовник людоед мадонна маргарит меламед миро наркотик негодяй нудист подлец поляк попка порка пинк
пытка пьяница пьянство разврат самогон сизиф тварь римлянин скотина соитие срам убийца урка франций ширинка экстаз ягодица
""".split())

# Pronouns, numerals and other words the dictionary files as nouns.
NOT_NOUNS = set("""
весь двадцать девять десять десятка десяток моей мной пола пять своей семь сорока твоей третий тридцать тяжелее чьей
шесть шестерка божий волчий девичий птичий собачий матери пути церкви мание копие
больнее веселее злее полнее свежее смешнее темнее зеленее охотнее поважнее победит
""".split())


def parse_affixes(aff_path):
    rules = collections.defaultdict(list)
    for line in aff_path.read_text(encoding="utf-8").splitlines():
        parts = line.split()
        if len(parts) >= 5 and parts[0] == "SFX":
            flag, strip, add, condition = parts[1], parts[2], parts[3], parts[4]
            strip = "" if strip == "0" else strip
            add = "" if add == "0" else add.split("/")[0]
            rules[flag].append((strip, add, re.compile("(?:" + condition + ")$")))
    return rules


def forms(word, flags, rules):
    yield word
    for flag in flags:
        for strip, add, condition in rules.get(flag, ()):
            if condition.search(word) and word.endswith(strip):
                yield word[: len(word) - len(strip)] + add


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("hunspell", type=pathlib.Path, help="folder with ru_RU.dic and ru_RU.aff")
    parser.add_argument("fortunes", type=pathlib.Path, help="folder of the Russian fortune files")
    parser.add_argument("--count", type=int, default=2048)
    args = parser.parse_args()

    rules = parse_affixes(args.hunspell / "ru_RU.aff")
    entries = {}
    for line in (args.hunspell / "ru_RU.dic").read_text(encoding="utf-8").splitlines()[1:]:
        word, _, flags = line.partition("/")
        entries.setdefault(word, flags)

    # Every form another entry generates; a noun that is one of them is
    # probably an inflection listed on its own.
    generated_by = collections.defaultdict(set)
    for word, flags in entries.items():
        for form in forms(word, flags, rules):
            if form != word:
                generated_by[form].add(word)

    nouns = {
        word: flags
        for word, flags in entries.items()
        if flags
        and set(flags) <= NOUN_FLAGS
        and WORD.fullmatch(word)
        and word not in EXCLUDED
        and word not in NOT_NOUNS
        and not generated_by.get(word)
    }

    counts = collections.Counter()
    for path in sorted(args.fortunes.iterdir()):
        if path.suffix == ".dat" or not path.is_file():
            continue
        counts.update(re.findall("[а-яё]+", path.read_text(encoding="utf-8", errors="replace").lower()))

    score = {word: sum(counts[form] for form in set(forms(word, flags, rules))) for word, flags in nouns.items()}
    ranked = sorted((word for word in nouns if score[word] > 0), key=lambda word: (-score[word], word))
    if len(ranked) < args.count:
        sys.exit(f"only {len(ranked)} nouns occur in the fortune files")
    chosen = sorted(ranked[: args.count])

    print("# Russian word list of the passphrase generator: nouns of the ru_RU hunspell dictionary")
    print("# by Alexander I. Lebedev (Debian package hunspell-ru; modified: a selection of its entries),")
    print("# the most frequent in the Russian fortune files. Derived by scripts/wordlists/derive-russian.py;")
    print("# see docs/wordlists.md for the source and its licence.")
    for word in chosen:
        print(word)


if __name__ == "__main__":
    main()
