#!/usr/bin/env python3
"""Writes the English word list of the passphrase generator from the EFF large word list.

The EFF list (7 776 words, CC BY 3.0 US; shipped by Debian's diceware package
as wordlist_en_eff.txt) is taken whole, with two changes so that every word
is letters only and cannot be split by a separator: the hyphens of drop-down,
felt-tip and t-shirt are dropped, and yo-yo, which would then repeat yoyo, is
replaced by yolk, a word the list lacks.

    apt-get install diceware
    scripts/wordlists/derive-english.py \
        /usr/lib/python3/dist-packages/diceware/wordlists/wordlist_en_eff.txt > src/tools/logic/wordlists/english.txt
"""

import argparse
import pathlib
import re
import sys

REPLACED = {"yo-yo": "yolk"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("eff", type=pathlib.Path, help="the EFF large word list: dice number, tab, word")
    args = parser.parse_args()

    words = []
    for line in args.eff.read_text(encoding="utf-8").splitlines():
        word = line.split()[-1]
        word = REPLACED.get(word, word.replace("-", ""))
        words.append(word)
    if len(words) != 7776 or len(set(words)) != len(words) or not all(re.fullmatch("[a-z]+", w) for w in words):
        sys.exit("the EFF list is not 7 776 distinct words of letters a-z after the changes")

    print("# English word list of the passphrase generator: the EFF large word list by Joseph Bonneau,")
    print("# Electronic Frontier Foundation, 2016, CC BY 3.0 US, modified (drop-down, felt-tip and t-shirt")
    print("# without hyphens, yo-yo replaced by yolk) by scripts/wordlists/derive-english.py;")
    print("# see docs/wordlists.md for the source and its licence.")
    for word in sorted(words):
        print(word)


if __name__ == "__main__":
    main()
