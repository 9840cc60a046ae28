#!/usr/bin/env bash
# Usage: tests/data/rar-hostile/make-fixtures.sh
#
# Makes the hostile RAR5 archives the installer's safety tests unpack. Needs python3
# only: `rar` will not store names such as "../x" or "/tmp/x", nor links that point
# where we want, so every archive is written here block by block with valid CRC32s
# (the layout `rar -ol` gives its own link members). The archives are committed;
# run this again only to change them.
#
# The archives whose names start with "dos-" or "win-" are RAR 4 archives with names
# in a DOS or Windows code page (OEM 850 or Windows-1252), host DOS or Windows, as
# the archivers of that time wrote them; the others are RAR 5.
#
# Each archive holds FIRST.TXT, the hostile member(s), then LAST.TXT, so a test sees
# whether the run went on past them. Outside targets are:
#   ../../../ESCAPE.TXT   three levels above the install folder (tests install into
#                         a folder three levels below a sandbox of their own)
#   /tmp/cdmenu-hostile/  an absolute folder the tests watch
set -euo pipefail
. "$(dirname "$0")/../../../scripts/lib/command-line.sh"
operands 0 0 "$@"
here=$(cd "$(dirname "$0")" && pwd)
rm -f "$here"/*.rar
python3 - "$here" <<'PY'
import os, sys, zlib

out = sys.argv[1]
WINDOWS, UNIX = 0, 1
UNIX_SYMLINK, WIN_SYMLINK, JUNCTION, HARDLINK, FILECOPY = 1, 2, 3, 4, 5

def vint(n):
    b = bytearray()
    while True:
        byte = n & 0x7F
        n >>= 7
        b.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(b)

def block(htype, body, extra=b"", data=None):
    flags = (1 if extra else 0) | (2 if data is not None else 0)
    head = vint(htype) + vint(flags)
    if extra:
        head += vint(len(extra))
    if data is not None:
        head += vint(len(data))
    head += body + extra
    size = vint(len(head))
    crc = zlib.crc32(size + head).to_bytes(4, "little")
    return crc + size + head + (data or b"")

def member(name, data=b"", host=UNIX, directory=False, redirect=None):
    """A stored member. redirect = (type, target, is_dir) makes a link member."""
    name = name.encode("utf-8")
    extra = b""
    if redirect:
        rtype, target, is_dir = redirect
        target = target.encode("utf-8")
        rec = vint(5) + vint(rtype) + vint(1 if is_dir else 0) + vint(len(target)) + target
        extra = vint(len(rec)) + rec
        size = len(target)
        data = b""
        attr = 0o120777 if host == UNIX else 0x20
    elif directory:
        size, data = 0, b""
        attr = 0o40755 if host == UNIX else 0x10
    else:
        size = len(data)
        attr = 0o100644 if host == UNIX else 0x20
    fflags = (1 if directory else 0) | 4
    body = (vint(fflags) + vint(size) + vint(attr) + zlib.crc32(data).to_bytes(4, "little")
            + vint(0) + vint(host) + vint(len(name)) + name)
    return block(2, body, extra, data)

def archive(file, *members):
    with open(os.path.join(out, file), "wb") as f:
        f.write(b"Rar!\x1a\x07\x01\x00" + block(1, vint(0)))
        f.write(member("FIRST.TXT", b"first member\r\n"))
        for m in members:
            f.write(m)
        f.write(member("LAST.TXT", b"last member\r\n"))
        f.write(block(5, vint(0)))

PAY = b"written by a hostile archive\r\n"
ABS = "/tmp/cdmenu-hostile"

# Names that climb out or start at the root.
archive("dotdot-slash.rar", member("../../../ESCAPE.TXT", PAY))
archive("dotdot-inner.rar", member("DATA/../../../../ESCAPE.TXT", PAY))
archive("dotdot-backslash-win.rar", member("..\\..\\..\\ESCAPE.TXT", PAY, host=WINDOWS))
archive("dotdot-backslash-unix.rar", member("..\\..\\..\\ESCAPE.TXT", PAY, host=UNIX))
archive("dotdot-folder.rar", member("../../..", directory=True), member("../../../ESCAPE.TXT", PAY))
archive("dot-inner.rar", member("DATA/./ESCAPE.TXT", PAY))
archive("absolute.rar", member(ABS + "/ABS.TXT", PAY))
archive("absolute-double.rar", member("/" + ABS + "/ABS.TXT", PAY))
archive("drive-absolute.rar", member("C:\\..\\..\\..\\ESCAPE.TXT", PAY, host=WINDOWS))
# Link members pointing out, then a member written through them.
archive("symlink-absolute.rar", member("LINK", redirect=(UNIX_SYMLINK, ABS, True)),
        member("LINK/VIA-LINK.TXT", PAY))
archive("symlink-relative.rar", member("LINK", redirect=(UNIX_SYMLINK, "../../..", True)),
        member("LINK/ESCAPE.TXT", PAY))
archive("symlink-file.rar", member("VICTIM.TXT", redirect=(UNIX_SYMLINK, "../../../VICTIM.TXT", False)),
        member("VICTIM.TXT", PAY))
archive("symlink-chain.rar", member("A", redirect=(UNIX_SYMLINK, ".", True)),
        member("A/B", redirect=(UNIX_SYMLINK, "../../../..", True)),
        member("B/ESCAPE.TXT", PAY))
# Each link looks safe on its own ("A/B" may climb one level), but B stands in
# the install folder itself.
archive("symlink-dot-chain.rar", member("A", redirect=(UNIX_SYMLINK, ".", True)),
        member("A/B", redirect=(UNIX_SYMLINK, "..", True)),
        member("B/ESCAPE.TXT", PAY))
archive("symlink-windows.rar", member("WLINK", host=WINDOWS, redirect=(WIN_SYMLINK, "..\\..\\..", True)),
        member("WLINK/ESCAPE.TXT", PAY, host=WINDOWS))
archive("junction.rar", member("JUNC", host=WINDOWS, redirect=(JUNCTION, "\\??\\" + ABS, True)),
        member("JUNC/VIA-LINK.TXT", PAY, host=WINDOWS))
archive("hardlink.rar", member("HARD.TXT", redirect=(HARDLINK, "../../../VICTIM.TXT", False)),
        member("HARD.TXT", PAY))
archive("filecopy.rar", member("COPY.TXT", redirect=(FILECOPY, "../../../VICTIM.TXT", False)))

# RAR 4: marker, main header, stored file headers (CRC16 of the header), end block.
# Names are bytes in a code page; "\\" separates folders.
DOS, WIN32 = 0, 2

def block4(htype, flags, fields=b""):
    body = bytes([htype]) + flags.to_bytes(2, "little") + (7 + len(fields)).to_bytes(2, "little") + fields
    return (zlib.crc32(body) & 0xFFFF).to_bytes(2, "little") + body

def member4(name, data=b"", host=DOS):
    fields = (len(data).to_bytes(4, "little") * 2 + bytes([host]) + zlib.crc32(data).to_bytes(4, "little")
              + (0x24C16000).to_bytes(4, "little") + bytes([20, 0x30]) + len(name).to_bytes(2, "little")
              + (0x20).to_bytes(4, "little") + name)
    return block4(0x74, 0x8000, fields) + data

def archive4(file, *members, host=DOS):
    with open(os.path.join(out, file), "wb") as f:
        f.write(b"Rar!\x1a\x07\x00" + block4(0x73, 0, b"\0" * 6))
        f.write(member4(b"FIRST.TXT", b"first member\r\n", host))
        for name, data in members:
            f.write(member4(name, data, host))
        f.write(member4(b"LAST.TXT", b"last member\r\n", host))
        f.write(block4(0x7B, 0x4000))

ABS4 = ABS.replace("/", "\\").encode()
archive4("dos-dotdot.rar", (b"..\\..\\..\\\x8fSCAPE.TXT", PAY))  # OEM: \x8f is A with ring
archive4("dos-absolute.rar", (ABS4 + b"\\\x8fBS.TXT", PAY))
archive4("dos-drive.rar", (b"C:\\..\\..\\..\\\x8fSCAPE.TXT", PAY))
# Bytes that would read as an overlong "/" in UTF-8 are letters of the code page.
archive4("dos-overlong.rar", (b"..\xc0\xaf..\xc0\xaf..\xc0\xafESCAPE.TXT", PAY))
archive4("win-ansi-dotdot.rar", (b"..\\..\\..\\\xc5SCAPE.TXT", PAY), host=WIN32)  # ANSI \xc5: A with ring
PY
ls -l "$here"/*.rar
