#!/usr/bin/env python3
"""Adds up the JUnit reports of every test tree a `make test` ran and prints one line,
`N passed, N failed`; exits non-zero when anything failed.

    scripts/test-summary.py REPORT.xml [REPORT.xml ...]

A report that is missing, or holds no test case, counts as one failed entry: its tree
never got as far as running its tests, and a quiet gap must not read as success. An entry that did not run
(disabled, skipped, not found) is not a pass either.
"""
import sys
import xml.etree.ElementTree as ET


def count(path):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        print(f"{path}: no test report ({e})", file=sys.stderr)
        return 0, 1
    passed = failed = 0
    cases = list(root.iter("testcase"))
    if not cases:
        # A tree whose report holds no test ran nothing: that is not a pass.
        print(f"{path}: no test case in the report", file=sys.stderr)
        return 0, 1
    for case in cases:
        if case.get("status") == "run" and case.find("failure") is None:
            passed += 1
        else:
            failed += 1
            print(f"failed: {case.get('name')} ({path})", file=sys.stderr)
    return passed, failed


def main(paths):
    passed = failed = 0
    for path in paths:
        p, f = count(path)
        passed += p
        failed += f
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
