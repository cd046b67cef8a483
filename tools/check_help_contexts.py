#!/usr/bin/env python3
"""Checks that every help context the two programs can open has a page.

The contexts are collected from the programs' code, not from a list: the context arguments of
ApplicationHelpContext and ShowDialog, the forms' "helpContext" properties, the integer constants
whose names speak of help, and the example table of the file that opens "exmplhlp.hlp". A context
opens in the help file set by SetApplicationHelpFile earlier in the same function, else in the
program's own help file. Context 0 opens the contents page.

    tools/check_help_contexts.py [--list]
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HELP = os.path.join(ROOT, "data", "help")
PROGRAMS = {"writer": "kv3", "sheet": "Spread"}  # folder: the program's own help file


def sources(folder):
    for base, dirs, names in os.walk(os.path.join(ROOT, folder)):
        dirs[:] = [name for name in dirs if name != "tests"]
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as handle:
                    yield os.path.relpath(path, ROOT), handle.read()


def strip_comments(text):
    return re.sub(r"//[^\n]*", "", text)


def call_arguments(text, start):
    """The top-level arguments of the call whose "(" is at start."""
    depth, args, current, i = 0, [], [], start
    in_string = False
    while i < len(text):
        char = text[i]
        if in_string:
            current.append(char)
            if char == "\\":
                current.append(text[i + 1])
                i += 1
            elif char == '"':
                in_string = False
        elif char == '"':
            in_string = True
            current.append(char)
        elif char in "([{":
            depth += 1
            if depth > 1:
                current.append(char)
        elif char in ")]}":
            depth -= 1
            if depth == 0:
                args.append("".join(current).strip())
                return args
            current.append(char)
        elif char == "," and depth == 1:
            args.append("".join(current).strip())
            current = []
        else:
            current.append(char)
        i += 1
    return args


def function_start(text, position):
    """Where the top-level function around position begins: the last line that starts in column 0
    and is not a closing brace, a preprocessor line or a namespace line."""
    for match in reversed(list(re.finditer(r"^[A-Za-z][^\n]*", text[:position], re.M))):
        if not match.group(0).startswith(("namespace", "}")):
            return match.start()
    return 0


def collect():
    """{(book, context): [where, ...]}"""
    found = {}

    def add(book, context, where):
        found.setdefault((book, context), []).append(where)

    for folder, own_book in PROGRAMS.items():
        for path, text in sources(folder):
            text = strip_comments(text)
            constants = {name: int(value) for name, value in
                         re.findall(r"constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;", text)}

            def value(expression):
                expression = expression.strip()
                if re.fullmatch(r"\d+", expression):
                    return int(expression)
                return constants.get(expression)

            def book_at(position):
                since = text[function_start(text, position):position]
                files = re.findall(r'SetApplicationHelpFile\([^;]*?"(\w+)\.hlp"', since)
                return files[-1] if files else own_book

            for name, number in constants.items():
                if "help" in name.lower():
                    add(own_book, number, f"{path}: {name}")
            for match in re.finditer(r"\bApplicationHelpContext\s*\(", text):
                args = call_arguments(text, match.end() - 1)
                if len(args) == 2 and value(args[1]) is not None:
                    add(book_at(match.start()), value(args[1]), f"{path}: ApplicationHelpContext")
            for match in re.finditer(r'setProperty\(\s*"helpContext"\s*,', text):
                args = call_arguments(text, match.end() - len(match.group(0)) + match.group(0).index("("))
                if len(args) == 2 and value(args[1]) is not None:
                    add(own_book, value(args[1]), f"{path}: helpContext property")
            for match in re.finditer(r"\bShowDialog\s*\(", text):
                args = call_arguments(text, match.end() - 1)
                if len(args) == 5 and value(args[3]) is not None:
                    add(own_book, value(args[3]), f"{path}: ShowDialog")
            if '"exmplhlp.hlp"' in text:
                for _, context in re.findall(r"\{\s*(\d+)\s*,\s*(\d+)\s*\}", text):
                    add("exmplhlp", int(context), f"{path}: example table")
    return found


def main(argv):
    found = collect()
    missing = []
    for (book, context), places in sorted(found.items()):
        page = "index.html" if context == 0 else f"{context}.html"
        if argv[1:] == ["--list"]:
            print(f"{book} {context}: {', '.join(sorted(set(places)))}")
        if not os.path.isfile(os.path.join(HELP, book, page)):
            missing.append(f"help/{book}/{page} is missing: opened by {', '.join(sorted(set(places)))}")
    books = {book for book, _ in found}
    for book in PROGRAMS.values():
        if book not in books:
            missing.append(f"no help context of {book} was found in the code: the collection is broken")
    for line in missing:
        print(line)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
