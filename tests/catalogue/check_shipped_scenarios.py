#!/usr/bin/env python3
"""Reads the shipped catalogue file and scenario files with Python's configparser (code
page 1251) and compares every value with what the program itself reads from them
(`catalogue-export --print FOLDER`).

The scenario files are profile-style ini files: a value in enclosing quotes loses them
on reading, and a name may occur more than once in a section, each line keeping its own
value. configparser knows neither, so the quotes are stripped here and repeated names
are collected in order."""
import collections
import configparser
import os
import subprocess
import sys


class MultiValueDict(collections.OrderedDict):
    """Keeps every value of a name that occurs more than once, in file order."""

    def __setitem__(self, key, value):
        if isinstance(value, list) and key in self:
            self[key].extend(value)
        else:
            super().__setitem__(key, value)


def strip_quotes(value):
    if len(value) >= 2 and value[0] in "\"'" and value[-1] == value[0]:
        return value[1:-1]
    return value


def read_ini(path):
    parser = configparser.RawConfigParser(strict=False, dict_type=MultiValueDict, delimiters=("=",),
                                          comment_prefixes=(";",), empty_lines_in_values=False,
                                          interpolation=None)
    parser.optionxform = str
    with open(path, encoding="cp1251", newline="") as f:
        parser.read_file(f)
    sections = {}
    for name in parser.sections():
        values = collections.OrderedDict()
        for key, joined in parser.items(name, raw=True):
            values[key] = [strip_quotes(v) for v in joined.split("\n")]
        sections[name] = values
    return sections


def program_reading(tool, folder):
    text = subprocess.run([tool, "--print", folder], check=True, capture_output=True).stdout.decode("utf-8")
    blocks = collections.OrderedDict()
    current = None
    for line in text.split("\n"):
        if line.startswith("[") and line.endswith("]"):
            work, section = line[1:-1].split(" ", 1)
            current = blocks.setdefault((int(work), section), [])
        elif line:
            current.append(line.split("=", 1))
    return blocks


def grouped(pairs):
    values = collections.OrderedDict()
    for key, value in pairs:
        values.setdefault(key, []).append(value)
    return values


REALS = {"Min", "Max", "MinX", "MaxX"}


def same(key, ours, theirs):
    """Reals of the sensor sections compare as numbers, everything else as text."""
    if key in REALS:
        try:
            return float(ours) == float(theirs)
        except ValueError:
            return False
    return ours == theirs


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    program = program_reading(tool, folder)
    failures = []
    checked = 0
    works = 0
    with open(os.path.join(folder, "experiments.txt"), encoding="cp1251", newline="") as f:
        catalogue = [line.split("=", 1) for line in f.read().split("\r\n") if line]
    for number, path in catalogue:
        works += 1
        ini = read_ini(os.path.join(folder, path.replace("\\", "/")))
        for (work, section), pairs in program.items():
            if work != int(number):
                continue
            ours = grouped(pairs)
            theirs = ini.get(section, collections.OrderedDict())
            if section == "General":
                theirs = {k: v for k, v in theirs.items() if k != "ID"}
            if list(ours) != list(theirs):
                failures.append(f"work {work} [{section}]: names {list(theirs)} != {list(ours)}")
                continue
            for key, values in ours.items():
                checked += len(values)
                if len(values) != len(theirs[key]) or not all(same(key, a, b) for a, b in zip(values, theirs[key])):
                    failures.append(f"work {work} [{section}] {key}: {theirs[key]} != {values}")
    if len(program) == 0 or works == 0:
        failures.append("nothing was read")
    for failure in failures:
        print(failure)
    print(f"{works} works, {checked} values compared")
    print(f"{checked - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
