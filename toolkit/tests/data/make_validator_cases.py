#!/usr/bin/env python3
"""Writes validator_cases.txt: random texts over "0123456789.-e" with the
verdicts of the integer and the double validator, worked out independently
with Python's own number parsing and "%f" printing.

Each line: the text between brackets, then 1 or 0 for the integer validator
(minimum -2147483648), then 1 or 0 for the double validator (minimum -inf).
"""
import random
import re

INT_MIN, INT_MAX = -2147483648, 2147483647


def sign_step(text, minimum):
    """(passes, working copy) of the sign rule."""
    if text == "":
        return True, text
    if minimum >= 0 and text.startswith("-"):
        return False, text
    if not text.startswith("-"):
        return True, text
    if text.startswith("--"):
        return False, text
    return True, text[1:]


def integer_ok(text, minimum):
    ok, work = sign_step(text, minimum)
    if not ok:
        return False
    # strtol reads the longest run of digits (the alphabet has no "+" or blank).
    m = re.match(r"[0-9]+", work)
    value = int(m.group(0)) if m else 0
    signed = -value if text.startswith("-") else value
    if signed < INT_MIN or signed > INT_MAX:
        return False
    return str(value).lstrip("0") == work.lstrip("0")


def normalised(text):
    text = text.lstrip("0")
    if "." in text:
        text = text.rstrip("0")
        if text.endswith("."):
            text = text[:-1]
    return text


def decimal_ok(text, minimum):
    ok, work = sign_step(text, minimum)
    if not ok:
        return False
    # strtod reads the longest decimal prefix.
    m = re.match(r"[0-9]+\.?[0-9]*|\.[0-9]+", work)
    value = float(m.group(0)) if m else 0.0
    return normalised("%f" % value) == normalised(work)


def double_ok(text, minimum):
    if "e" not in text:
        return decimal_ok(text, minimum)
    before, after = text.split("e", 1)
    return decimal_ok(before, minimum) and integer_ok(after, -1.0)


def main():
    rng = random.Random(70)
    alphabet = "0123456789.-e"
    weights = [3] * 10 + [4, 3, 2]
    seen = set()
    rows = []
    while len(rows) < 2000:
        length = rng.choice([0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 12])
        text = "".join(rng.choices(alphabet, weights, k=length))
        if text in seen:
            continue
        seen.add(text)
        rows.append(text)
    with open("validator_cases.txt", "w") as out:
        for text in rows:
            out.write("[%s] %d %d\n" % (text, integer_ok(text, INT_MIN), double_ok(text, -float("inf"))))


if __name__ == "__main__":
    main()
