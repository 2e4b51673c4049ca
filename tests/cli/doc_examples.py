"""Every example of the README, the --help text, the manual page and the guide, run as a user
would type it: in a folder holding samples/, with a home folder that has the generated season
in ~/nuvra/ (and ~/競馬/データ), the sample day as ~/dl/JRD261219.zip, and the files the
examples name (marks.csv, speed.csv, RES270109.csv, a column set 芝の中距離).

Usage: doc_examples.py KEBARIO KEBARIO_GEN SOURCE_DIR. Exits 77 (skipped) when pandas or the
sqlite3 shell is missing, 1 when an example fails.
"""

import html
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

kebario, generator, source = (Path(a).resolve() for a in sys.argv[1:4])
samples = source / "samples"

try:
    import pandas  # noqa: F401
except ImportError:
    print("pandas is not installed")
    sys.exit(77)
if shutil.which("sqlite3") is None:
    print("the sqlite3 shell is not installed")
    sys.exit(77)


def readme_examples():
    text = (source / "README.md").read_text(encoding="utf-8")
    lines = [l for l in text.splitlines() if l.startswith("kebario ") or l == "kebario"]
    return [("README", re.sub(r"\s+#.*$", "", l)) for l in lines]


def man_examples():
    text = (source / "doc" / "kebario.1").read_text(encoding="utf-8")
    block = text.split(".SH EXAMPLES", 1)[1].split(".nf", 1)[1].split(".fi", 1)[0]
    return [("kebario.1", l.replace("\\-", "-")) for l in block.splitlines() if l.strip()]


def help_examples():
    out = subprocess.run([kebario, "--help"], capture_output=True, text=True, check=True).stdout
    found = re.findall(r"\((kebario [^()]*?)\)", out)
    # "..." in the text stands for the day's runner file.
    return [("--help", e.replace("...", "samples/KYB261219.txt")) for e in dict.fromkeys(found)]


def guide_examples():
    text = (source / "doc" / "manual" / "index.html").read_text(encoding="utf-8")
    blocks = re.findall(r"<pre>(.*?)</pre>", text, re.S)
    return [("guide", html.unescape(re.sub(r"<[^>]+>", "", b))) for b in blocks]


def lzh_stored(members):
    """A level-1 LZH archive of stored (-lh0-) members, as the service's old archives are."""

    def crc16(data):
        crc = 0
        for b in data:
            crc ^= b
            for _ in range(8):
                crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
        return crc

    out = bytearray()
    for name, data in members:
        raw = name.encode()
        header = bytearray(b"-lh0-")
        header += len(data).to_bytes(4, "little") * 2
        header += (0x5993 << 16 | 0x6000).to_bytes(4, "little")  # a DOS time of 2026-12-19
        header += bytes([0x20, 1, len(raw)]) + raw
        header += crc16(data).to_bytes(2, "little") + b"M" + b"\0\0"
        out += bytes([len(header), sum(header) & 0xFF]) + header + data
    return bytes(out + b"\0")


def make_season(cache):
    season = cache / "nuvra"
    subprocess.run([generator, "--season", "4", "--out", season], check=True,
                   stdout=subprocess.DEVNULL)
    for f in samples.iterdir():
        shutil.copy(f, season / f.name)
    return season


def sandbox(root, season):
    """A home and a working folder as a user who has read the README would have them."""
    home, work = root / "home", root / "work"
    for d in (home / "dl", home / "競馬", home / ".config" / "Tarnowe", work / "-day"):
        d.mkdir(parents=True)
    shutil.copytree(season, home / "nuvra")
    (home / "競馬" / "データ").symlink_to(home / "nuvra")
    (work / "samples").symlink_to(samples)
    (work / "doc").symlink_to(source / "doc")
    day = sorted(samples.iterdir())
    with zipfile.ZipFile(home / "dl" / "JRD261219.zip", "w") as z:
        for f in day:
            z.write(f, f.name)
    shutil.copy(home / "dl" / "JRD261219.zip", work / "JRD261219.zip")
    (work / "1219.lzh").write_bytes(lzh_stored([("data/" + f.name, f.read_bytes()) for f in day]))
    for f in day:
        shutil.copy(f, work / "-day" / f.name)
    shutil.copy(home / "nuvra" / "results" / "RES270109.csv", work / "RES270109.csv")
    (home / ".config" / "Tarnowe" / "ケバリオ.ini").write_text(
        '[ColumnSets]\nCount=1\nName1=芝の中距離\nKey1="0,1,5,2"\n', encoding="utf-8")
    # The fan's own figure スピード on the sample day, as a spreadsheet would write it.
    rows = ["日付,場,R,馬番,スピード"]
    rows += [f"2026-12-19,05,{r},{n},{50 + (r * 7 + n * 3) % 40}"
             for r in range(1, 13) for n in range(1, 11)]
    (work / "speed.csv").write_text("\n".join(rows) + "\n", encoding="utf-8")
    bindir = root / "bin"
    bindir.mkdir()
    (bindir / "kebario").symlink_to(kebario)
    (bindir / "python3").symlink_to(sys.executable)
    env = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
               XDG_DATA_HOME=str(home / ".local" / "share"),
               XDG_CACHE_HOME=str(home / ".cache"), QT_QPA_PLATFORM="offscreen",
               PATH=f"{bindir}:{os.environ.get('PATH', '/usr/bin:/bin')}", LC_ALL="C.UTF-8")
    # What the examples take as already there: marks to import, the results of the season,
    # and the season's database beside the examples that query it.
    for command in ("kebario --marks --all samples/KYB261219.txt > marks.csv",
                    "for f in ~/nuvra/results/RES*.csv; do kebario --import-results \"$f\" "
                    "~/nuvra/ >/dev/null 2>&1; done",
                    "kebario --export-db season.sqlite ~/nuvra/ 2>/dev/null"):
        subprocess.run(["bash", "-c", command], cwd=work, env=env, check=True)
    return work, env


def run(source_name, script, work, env):
    done = subprocess.run(["bash", "-e", "-o", "pipefail", "-c", script], cwd=work, env=env,
                          capture_output=True, text=True, timeout=300)
    problem = None
    if done.returncode != 0:
        problem = f"status {done.returncode}"
    else:
        for target in re.findall(r">\s*(\S+)\s*$", script, re.M):
            if not (work / target).is_file() or (work / target).stat().st_size == 0:
                problem = f"{target} is empty"
    if problem:
        print(f"FAIL ({source_name}, {problem}): {script}\n{done.stderr[-2000:]}")
        return False
    return True


with tempfile.TemporaryDirectory() as tmp:
    root = Path(tmp)
    season = make_season(root / "cache")
    failures = count = 0
    for n, examples in enumerate((readme_examples(), man_examples(), help_examples(),
                                  guide_examples())):
        if not examples:
            print("no examples found in one of the documents")
            failures += 1
            continue
        work, env = sandbox(root / f"box{n}", season)
        for name, script in examples:
            count += 1
            failures += not run(name, script, work, env)
    print(f"{count} examples, {failures} failed")
    sys.exit(1 if failures else 0)
