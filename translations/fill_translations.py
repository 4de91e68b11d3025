#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Fills the unfinished entries of en_tr.ts from en_glossary.tsv.

Run after `cmake --build <build> --target qira_update_translations` (which also
runs this script when Python is found). Entries whose text has no Chinese
character get themselves as translation; the rest come from the glossary, with
the blanks around the source text carried over. Every text that still has no
English wording is listed; with --check the exit status is 1 in that case.
Only the <translation> elements of unfinished or empty entries, and of entries
whose wording the glossary changed, are rewritten,
so the rest of the file keeps the layout lupdate gave it.
"""

import html
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
TS_FILE = HERE / "en_tr.ts"
GLOSSARY_FILE = HERE / "en_glossary.tsv"

CHINESE = re.compile("[\u3000-\u303f\u3400-\u9fff\uff00-\uffef]")
CONTEXT = re.compile(r"<context>(.*?)</context>", re.S)
NAME = re.compile(r"<name>(.*?)</name>", re.S)
MESSAGE = re.compile(r"<message(?:\s[^>]*)?>.*?</message>", re.S)
SOURCE = re.compile(r"<source>(.*?)</source>", re.S)
TRANSLATION = re.compile(r"<translation(\s[^>]*)?(?:/>|>(.*?)</translation>)", re.S)


def unescape(text):
    return html.unescape(text)


def escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&apos;"))


def read_glossary():
    glossary = {}
    for number, line in enumerate(GLOSSARY_FILE.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        parts = line.split("\t")
        if len(parts) != 2 or not parts[1].strip():
            sys.exit(f"{GLOSSARY_FILE.name}:{number}: expected 'source<TAB>translation'")
        source, english = (p.replace("\\n", "\n") for p in parts)
        glossary[source.strip()] = english.strip()
    return glossary


def english_for(source, glossary):
    core = source.strip()
    if core in glossary:
        lead = source[:len(source) - len(source.lstrip())]
        trail = source[len(source.rstrip()):]
        return lead + glossary[core] + trail
    if not CHINESE.search(source):
        return source
    return None


def main():
    glossary = read_glossary()
    text = TS_FILE.read_text(encoding="utf-8")
    missing = []
    filled = 0

    def fill_message(match, context):
        nonlocal filled
        block = match.group(0)
        source_match = SOURCE.search(block)
        translation_match = TRANSLATION.search(block)
        if not source_match or not translation_match:
            return block
        attributes = translation_match.group(1) or ""
        current = unescape(translation_match.group(2) or "")
        if "vanished" in attributes or "obsolete" in attributes:
            return block
        source = unescape(source_match.group(1))
        english = english_for(source, glossary)
        finished = "unfinished" not in attributes and current
        # The glossary is the one place a wording lives; a finished entry
        # follows it when it was changed there.
        if finished and (english is None or english == current):
            return block
        if english is None:
            missing.append((context, source))
            return block
        filled += 1
        replacement = f"<translation>{escape(english)}</translation>"
        return block[:translation_match.start()] + replacement + block[translation_match.end():]

    def fill_context(match):
        body = match.group(1)
        name_match = NAME.search(body)
        context = unescape(name_match.group(1)) if name_match else ""
        body = MESSAGE.sub(lambda m: fill_message(m, context), body)
        return f"<context>{body}</context>"

    text = CONTEXT.sub(fill_context, text)
    TS_FILE.write_text(text, encoding="utf-8")

    print(f"{TS_FILE.name}: {filled} entries filled")
    if missing:
        print(f"No English wording yet (add them to {GLOSSARY_FILE.name} and run again):")
        for context, source in missing:
            print(f"  {context}\t{source!r}")
        if "--check" in sys.argv[1:]:
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
