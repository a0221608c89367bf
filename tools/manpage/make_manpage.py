#!/usr/bin/env python3
"""Writes the manual page of `kestrova` from its own --help texts.

    make_manpage.py KESTROVA OUTPUT.1.gz

Runs `KESTROVA --help`, `KESTROVA --version` and `KESTROVA COMMAND --help`
for every command that the first one lists, and writes them as a roff page
(gzip-compressed, with no time stamp, so that two builds give the same
bytes). The help texts are kept as they are printed, line for line, so the
page cannot say anything that the program does not.
"""

import gzip
import re
import subprocess
import sys

FILES = r"""
.SH FILES
.TP
.I Phase.dat, earthqk.TSJ, earthqk.HYP, TOWNS.NDX, TOWNS.ND, Tyb_db.qnt
The data files that come with the program. Each is looked up first in the
folder of the program itself, then in
.I ../share/kestrova
beside that folder (for an installed copy,
.IR /usr/share/kestrova ).
.TP
.I $XDG_CONFIG_HOME/kestrova
(by default
.IR ~/.config/kestrova )
the user's settings, such as the generator's defaults
.IR NatModel.$$$ .
.TP
.I $XDG_DATA_HOME/kestrova
(by default
.IR ~/.local/share/kestrova )
the user's network pairs written from the research module.
.PP
The programs never write into their own folder. The command line writes
only the files named on it.
"""

SEE_ALSO = r"""
.SH SEE ALSO
.B Neuro
(the research module),
.B VelConv
(the chart\-file converter),
.B RunQVR
(the launcher); each prints its version with
.BR \-\-version .
"""


def run(program, *args):
    result = subprocess.run([program, *args], capture_output=True, text=True,
                            encoding="utf-8")
    if result.returncode != 0:
        sys.exit(f"{program} {' '.join(args)} failed with code {result.returncode}:\n"
                 f"{result.stderr}")
    return result.stdout


def escape(line):
    """One line of help text as literal roff text."""
    line = line.replace("\\", "\\e").replace("-", "\\-")
    # Letters beyond ASCII (the help names umlauts) as roff's Unicode escapes.
    line = "".join(c if ord(c) < 128 else f"\\[u{ord(c):04X}]" for c in line)
    if line.startswith((".", "'")):
        line = "\\&" + line
    return line


def verbatim(text):
    lines = [escape(line) for line in text.rstrip("\n").split("\n")]
    return ".nf\n" + "\n".join(lines) + "\n.fi\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, output = sys.argv[1], sys.argv[2]
    overview = run(program, "--help")
    version = run(program, "--version").strip()
    lines = overview.split("\n")
    summary = lines[0].strip().rstrip(".")
    match = re.search(r"^Commands:\n((?:  \S.*\n)+)", overview, re.M)
    if not match:
        sys.exit(f"{program} --help lists no commands")
    commands = [line.split()[0] for line in match.group(1).splitlines()]

    page = []
    page.append(f'.TH KESTROVA 1 "" "{escape(version)}" "User Commands"\n')
    page.append(".SH NAME\n")
    page.append(f"kestrova \\- {escape(summary)}\n")
    page.append(".SH SYNOPSIS\n")
    synopsis = [l.strip().removeprefix("Usage:").strip() for l in lines
                if l.lstrip().startswith(("Usage:", "kestrova "))]
    page.append(verbatim("\n".join(synopsis)))
    # The rest of the overview: the command list and the conventions.
    usage = lambda l: l.lstrip().startswith(("Usage:", "kestrova "))
    description = "\n".join(l for l in lines[1:] if not usage(l)).strip("\n")
    page.append(".SH DESCRIPTION\n")
    page.append(verbatim(re.sub(r"\n{3,}", "\n\n", description)))
    page.append(".SH COMMANDS\n")
    for command in commands:
        page.append(f".SS {escape(command)}\n")
        page.append(verbatim(run(program, command, "--help")))
    page.append(FILES.lstrip("\n"))
    page.append(".SH VERSION\n")
    page.append(escape(version) + "\n")
    page.append(SEE_ALSO.lstrip("\n"))

    with open(output, "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0, compresslevel=9) as out:
            out.write("".join(page).encode("utf-8"))


if __name__ == "__main__":
    main()
