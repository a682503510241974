#!/usr/bin/env python3
"""Reads a GoogleTest XML result file and prints the usual line, "<name>: N passed, N failed", with each
failure's test and message beneath it; writes "passed failed" on its last line for the caller to add up.
   gtest-summary.py <result.xml> <name>"""
import sys
import xml.etree.ElementTree as ET

path, name = sys.argv[1], sys.argv[2]
passed, failures = 0, []
for case in ET.parse(path).getroot().iter("testcase"):
    if case.get("result", "completed") == "skipped" or case.find("skipped") is not None:
        continue
    problems = case.findall("failure") + case.findall("error")
    if problems:
        failures.append((f"{case.get('classname')}.{case.get('name')}", problems[0].get("message", "")))
    else:
        passed += 1
print(f"{name}: {passed} passed, {len(failures)} failed", file=sys.stderr)
for test, message in failures:
    print(f"  FAILED {test}\n    " + message.strip().replace("\n", "\n    "), file=sys.stderr)
print(passed, len(failures))
