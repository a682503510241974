#!/usr/bin/python3
# What the Windows program tells Windows of itself in its resources, read as Windows reads them (Debian's
# pefile): its manifest (made for Windows 10 and 11, the common controls of version 6, per-monitor DPI
# awareness v2 as Qt sets it, run as the user who starts it) and its version, both under Japanese (0x0411),
# the language their strings are in.
#   tests/windows/check-resources.py <harmona.exe>
# Prints "<passed> <failed>" on its last line; each failure is said before.
import sys
import xml.etree.ElementTree as ET

import pefile

RT_VERSION, RT_MANIFEST = 16, 24
JAPANESE = 0x0411


def resources(pe, kind):
    """(id, language, bytes) of each resource of the kind."""
    out = []
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id != kind:
            continue
        for named in entry.directory.entries:
            for language in named.directory.entries:
                data = language.data.struct
                out.append((named.id, language.id, pe.get_data(data.OffsetToData, data.Size)))
    return out


def main():
    pe = pefile.PE(sys.argv[1])
    passed = failed = 0

    def check(ok, what):
        nonlocal passed, failed
        if ok:
            passed += 1
        else:
            failed += 1
            print(f"resources (Windows): FAILED: {what}")

    manifests = resources(pe, RT_MANIFEST)
    check([(m[0], m[1]) for m in manifests] == [(1, JAPANESE)], f"one manifest, id 1, Japanese: {[(m[0], hex(m[1])) for m in manifests]}")
    if manifests:
        root = ET.fromstring(manifests[0][2])
        ids = [e.get("Id") for e in root.iter("{urn:schemas-microsoft-com:compatibility.v1}supportedOS")]
        check("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" in ids, f"made for Windows 10 and 11: {ids}")
        controls = [e.attrib for e in root.iter("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
                    if e.get("name") == "Microsoft.Windows.Common-Controls"]
        check(any(c.get("version") == "6.0.0.0" for c in controls), "the common controls of version 6")
        awareness = [e.text for e in root.iter("{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness")]
        check(awareness == ["PerMonitorV2"], f"per-monitor DPI awareness v2: {awareness}")
        levels = [e.get("level") for e in root.iter("{urn:schemas-microsoft-com:asm.v3}requestedExecutionLevel")]
        check(levels == ["asInvoker"], f"run as the user who starts it: {levels}")

    versions = resources(pe, RT_VERSION)
    check([v[1] for v in versions] == [JAPANESE], f"the version resource under Japanese: {[hex(v[1]) for v in versions]}")
    strings = {}
    for info in getattr(pe, "FileInfo", [[]])[0] if hasattr(pe, "FileInfo") else []:
        for table in getattr(info, "StringTable", []):
            check(table.LangID.lower() == b"041104b0", f"its strings' table is Japanese in Unicode: {table.LangID}")
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    check(strings.get("ProductName") == "ハルモナ", f"its product name: {strings.get('ProductName')}")
    check(pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"], "a program of the desktop")

    print(passed, failed)


main()
