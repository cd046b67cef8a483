#!/usr/bin/env python3
"""Checks the writer's shipped data files against what the control's reader takes and what the
writer's navigation, new-plan and editing rules expect of them.

    tools/lint_writer_data.py [data folder]     (default: data/ of the repository)

Prints one line per fault and fails when there is any.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import gen_content  # noqa: E402  (the outline's constants and the example contexts)

SPREADSHEET_ITEM = gen_content.SPREADSHEET_ITEM
ITEM_COUNT = 69
SPREADSHEET_NUMBER = 58
NO_EXAMPLE = {1, 2, 68, 69}
ALLOWED_HTAGS = {0, 1, 999, 1001} | set(range(2001, 2011))
ADVICE_WORDS = (120, 300)
DESTINATIONS = {"fonttbl", "colortbl"}

faults = []


def fault(where, text):
    faults.append(f"{where}: {text}")


def reader_words():
    """The control words of the reader's table, read from its source."""
    with open(os.path.join(ROOT, "render", "rtf_control_words.cpp"), encoding="utf-8") as handle:
        source = handle.read()
    return set(re.findall(r'^\s*\{"([^"]*)",', source, re.M))


WORDS = reader_words()


class Paragraph:
    def __init__(self):
        self.ptag = 0
        self.runs = []  # [text, ht, nt, cf, hidden]
        self.nt = 0


def parse_rtf(name, data):
    """Checks the words and syntax of an RTF file and answers its paragraphs with their tags."""
    try:
        text = data.decode("ascii")
    except UnicodeDecodeError:
        fault(name, "not ASCII")
        return []
    if not text.startswith("{\\rtf1\\ansi\\deff0\\deflang1033\r\n{\\fonttbl\r\n{\\f0\\fswiss"):
        fault(name, "does not start with the control's own header")
    if re.search(r"\r(?!\n)|(?<!\r)\n", text):
        fault(name, "a line break that is not CRLF")
    # Line breaks are dropped inside text; keep them after a word, a brace or a table entry.
    for match in re.finditer(r"\r\n", text):
        before = text[max(0, match.start() - 24):match.start()]
        if not (before[-1:] in "};" or re.search(r"\\[A-Za-z]+-?\d*$", before)):
            fault(name, f"a line break inside text at offset {match.start()}")
            break
    paragraphs = [Paragraph()]
    state = {"ht": 0, "nt": 0, "cf": 0, "hidden": False}
    pard_count = 0
    depth = 0
    skip_depth = None  # inside a font or colour table
    i = 0
    n = len(text)

    def add_text(chars):
        if skip_depth is not None or depth != 1:
            return
        par = paragraphs[-1]
        key = (state["ht"], state["nt"], state["cf"], state["hidden"])
        if par.runs and tuple(par.runs[-1][1:]) == key:
            par.runs[-1][0] += chars
        else:
            par.runs.append([chars, *key])

    while i < n:
        c = text[i]
        if c == "{":
            depth += 1
            i += 1
            match = re.match(r"\\(\*\\)?([A-Za-z]+)", text[i:])
            if depth > 1 and skip_depth is None:
                if match and (match.group(2) in DESTINATIONS or match.group(0) == "\\*\\RYXcomment"):
                    skip_depth = depth
                else:
                    fault(name, f"a group that is not a font table, colour table or comment at offset {i}")
            continue
        if c == "}":
            depth -= 1
            if depth < 0:
                fault(name, "a closing brace at depth 0")
                return paragraphs
            if skip_depth is not None and depth < skip_depth:
                skip_depth = None
            if depth == 0 and text[i + 1:]:
                fault(name, "text after the document's closing brace")
            i += 1
            continue
        if c in "\r\n":
            i += 1
            continue
        if c != "\\":
            add_text(c)
            i += 1
            continue
        # A control word or symbol.
        nxt = text[i + 1] if i + 1 < n else ""
        if nxt in "\\{}":
            add_text(nxt)
            i += 2
            continue
        if nxt == "'":
            code = text[i + 2:i + 4]
            if not re.fullmatch(r"[0-9a-f]{2}", code):
                fault(name, f"a bad hex escape at offset {i}")
            add_text(bytes([int(code, 16)]).decode("cp1252", "replace"))
            i += 4
            continue
        match = re.match(r"\\([A-Za-z]+)(-?\d+)?( ?)", text[i:])
        if not match:
            if nxt in "~_":
                add_text(" ")
                i += 2
                continue
            if nxt == "*" and skip_depth is not None:
                i += 2
                continue
            fault(name, f"an unknown control symbol \\{nxt} at offset {i}")
            i += 2
            continue
        word, param = match.group(1), match.group(2)
        end = i + len(match.group(0))
        if param is not None and not match.group(3) and end < n and text[end].isalpha():
            fault(name, f"a letter right after the parameter of \\{word}{param}")
        i = end
        if skip_depth is not None:
            continue
        if word not in WORDS:
            fault(name, f"\\{word} is not a word the reader takes")
            continue
        value = int(param) if param is not None else None
        par = paragraphs[-1]
        if word == "pard":
            pard_count += 1
            if pard_count == 1:
                par.ptag = 0
        elif word == "RYXpt":
            par.ptag = value or 0
        elif word == "plain":
            state.update(ht=0, cf=0, hidden=False)
        elif word == "RYXnt":
            state["nt"] = value or 0
        elif word == "RYXht":
            state["ht"] = value or 0
        elif word == "cf":
            state["cf"] = value or 0
        elif word in ("RYXv", "v"):
            state["hidden"] = value != 0
        elif word in ("tab", "bullet", "page", "line", "endash", "emdash"):
            add_text({"tab": "\t", "bullet": "\u2022", "page": "\f", "line": "\v"}.get(word, "-"))
        elif word == "par":
            par.nt = state["nt"]
            paragraphs.append(Paragraph())
            paragraphs[-1].ptag = par.ptag
            pard_count = 0
    if depth != 0:
        fault(name, "unbalanced braces")
    paragraphs[-1].nt = state["nt"]
    return paragraphs


def read(path):
    with open(path, "rb") as handle:
        return handle.read()


def lint_navigator(folder):
    name = "kv3.nav"
    data = read(os.path.join(folder, name))
    if not data.endswith(b"\r\n\x1a"):
        fault(name, "does not end with CRLF and Ctrl+Z")
    text = data.rstrip(b"\x1a").decode("ascii", "replace")
    items = []
    for number, line in enumerate(text.split("\r\n")[:-1], 1):
        level = len(line) - len(line.lstrip("\t"))
        title = line[level:]
        if title != title.strip() or " " in line[:level + 1] and not title:
            fault(name, f"item {number}: blanks around its text")
        if not title or len(title) > 32:
            fault(name, f"item {number}: empty or longer than 32 characters")
        if level > (items[-1][0] + 1 if items else 0):
            fault(name, f"item {number}: more than one level deeper than the item before")
        items.append((level, title))
    if len(items) != ITEM_COUNT:
        fault(name, f"{len(items)} items, not {ITEM_COUNT}")
    spreadsheet = [number for number, (_, title) in enumerate(items, 1) if title == SPREADSHEET_ITEM]
    if spreadsheet != [SPREADSHEET_NUMBER]:
        fault(name, f"the spreadsheet item is {spreadsheet}, not [{SPREADSHEET_NUMBER}]")
    elif items[SPREADSHEET_NUMBER - 1][0] != items[SPREADSHEET_NUMBER - 2][0] + 1:
        fault(name, "the spreadsheet item is not a sub-item of the item before it")
    return items


def lint_template(name, paragraphs, items):
    expected = [99 if number == 1 else number - 1 for number, (_, title) in enumerate(items, 1)
                if title != SPREADSHEET_ITEM]
    starts = [(index, par.ptag) for index, par in enumerate(paragraphs) if par.ptag]
    # A paragraph tag runs over consecutive paragraphs when a \pard is missing.
    blocks = []
    for index, ptag in starts:
        if blocks and blocks[-1][1] == ptag and blocks[-1][2] == index - 1:
            fault(name, f"section tag {ptag} spans more than its heading paragraph")
            blocks[-1][2] = index
        else:
            blocks.append([index, ptag, index])
    found = [ptag for _, ptag, _ in blocks]
    if found != expected:
        fault(name, f"section tags {found} are not one per section in item order {expected}")
    section = None
    detail_order = []
    first_run = True
    for index, par in enumerate(paragraphs):
        if par.ptag:
            section = par.ptag
            if any(run[4] for run in par.runs):
                fault(name, f"the heading of section tag {section} is hidden")
        if section is None:
            fault(name, f"paragraph {index} comes before the first section")
            continue
        if par.nt != section or any(run[2] != section for run in par.runs):
            fault(name, f"paragraph {index} of section tag {section} carries another section tag")
        if any(run[1] == 999 for run in par.runs):
            if not all(run[1] == 999 and run[4] and run[3] == 12 for run in par.runs if run[0]):
                fault(name, f"paragraph {index}: a note that is not a whole red hidden paragraph")
        for run_index, (text, ht, _, cf, hidden) in enumerate(par.runs):
            if not text:
                continue
            if ht not in ALLOWED_HTAGS:
                fault(name, f"paragraph {index}: text tag {ht}")
            if first_run and ht in ALLOWED_HTAGS - {0, 1, 999}:
                fault(name, "a company or detail field at the very start")
            first_run = False
            if 2001 <= ht <= 2010:
                detail_order.append(ht)
            if ht == 1:
                if cf != 9:
                    fault(name, f"paragraph {index}: blue text {text!r} is not blue")
                if not re.fullmatch(r"\[[^\[\]/]+(/[^\[\]/]+)*\]", text):
                    fault(name, f"paragraph {index}: blue text {text!r} is not one bracketed choice")
                if "DATE" in text.upper() and text != "[DATE]":
                    fault(name, f"paragraph {index}: a date field {text!r} that is not [DATE] alone")
            elif "[" in text or "]" in text:
                fault(name, f"paragraph {index}: a bracket outside blue text in {text!r}")
    if detail_order != list(range(2001, 2011)):
        fault(name, f"the plan's details appear as {detail_order}, not once each in ascending order")
    if not any(run[1] == 1001 for par in paragraphs for run in par.runs):
        fault(name, "no company name field")


def word_count(paragraphs):
    return len(re.findall(r"[A-Za-z0-9\u00a3][\w'\u00a3%.,-]*", " ".join(
        run[0] for par in paragraphs for run in par.runs)))


def lint_advice(folder, items):
    names = {name for name in os.listdir(folder) if name.endswith(".adv")}
    wanted = {f"{number}.adv" for number in range(1, len(items) + 1)}
    for missing in sorted(wanted - names):
        fault(missing, "missing")
    for extra in sorted(names - wanted):
        fault(extra, "an advice file for no navigator item")
    for name in sorted(wanted & names):
        paragraphs = parse_rtf(name, read(os.path.join(folder, name)))
        if any(par.ptag or par.nt or any(run[1] or run[2] for run in par.runs) for par in paragraphs):
            fault(name, "carries tags")
        words = word_count(paragraphs)
        if not ADVICE_WORDS[0] <= words <= ADVICE_WORDS[1]:
            fault(name, f"{words} words, not {ADVICE_WORDS[0]} to {ADVICE_WORDS[1]}")


def lint_examples(help_folder, items):
    folder = os.path.join(help_folder, "exmplhlp")
    for number in range(1, len(items) + 1):
        if number in NO_EXAMPLE:
            continue
        context = gen_content.EXAMPLE_CONTEXTS.get(number)
        if context is None or not os.path.isfile(os.path.join(folder, f"{context}.html")):
            fault("exmplhlp", f"no example page for item {number}")


def main(argv):
    data = argv[1] if len(argv) > 1 else os.path.join(ROOT, "data")
    writer = os.path.join(data, "writer")
    items = lint_navigator(writer)
    template = parse_rtf("template.kv3", read(os.path.join(writer, "template.kv3")))
    lint_template("template.kv3", template, items)
    if read(os.path.join(writer, "userdata", "Kv.kvs")) != read(os.path.join(writer, "template.kv3")):
        fault("userdata/Kv.kvs", "differs from template.kv3")
    for name in ("startup.kvt", "startup.rtf"):
        parse_rtf(name, read(os.path.join(writer, name)))
    lint_advice(writer, items)
    if os.path.isdir(os.path.join(data, "help", "exmplhlp")):
        lint_examples(os.path.join(data, "help"), items)
    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
