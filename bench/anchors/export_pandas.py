#!/usr/bin/python3
"""The anchor for `kebario --export-db`: the same days read with pandas and written to SQLite.

usage: export_pandas.py OUT.sqlite FOLDER

Every KYByymmdd.txt in FOLDER is read with read_fwf together with the JO and TY files of its
day (the runner fields the runners table holds: the runner file's numbers and names, the
information and just-before numbers merged on the runner's key) and the BA file (the races),
then written with to_sql into two tables keyed as the season database's. The base odds (OZ)
are left out, so the anchor does less than the export does. The files are read as Latin-1 so
that read_fwf cuts the fields at their byte columns, as the file's layout gives them; the
names are then decoded from Shift-JIS.
"""
import glob
import os
import sqlite3
import sys

import pandas as pd

# (name, start, width, scale): scale 0 is a text, 1 a whole number, 10 a number in tenths.
RUNNER = [
    ("場コード", 0, 2, 1), ("レースコード", 2, 6, 1), ("馬番", 8, 2, 1), ("馬コード", 10, 8, 0),
    ("馬名", 18, 36, 0), ("IDM", 54, 5, 10), ("騎手指数", 59, 5, 10), ("情報指数", 64, 5, 10),
    ("総合指数", 84, 5, 10), ("脚質", 89, 1, 1), ("距離適性", 90, 1, 1), ("上昇度", 91, 1, 1),
    ("ローテーション", 92, 3, 1), ("基準単勝", 95, 5, 10), ("基準単勝人気", 100, 2, 1),
    ("基準複勝", 102, 5, 10), ("基準複勝人気", 107, 2, 1),
] + [("特定印%d" % (k + 1), 109 + 3 * k, 3, 1) for k in range(5)] + [
    ("総合印%d" % (k + 1), 124 + 3 * k, 3, 1) for k in range(5)] + [
    ("人気指数", 139, 5, 1), ("調教指数", 144, 5, 10), ("厩舎指数", 149, 5, 10),
    ("調教矢印", 154, 1, 1), ("厩舎評価", 155, 1, 1), ("騎手連対率", 156, 4, 10),
    ("激走指数", 160, 3, 1), ("蹄コード", 163, 2, 1), ("重適性コード", 165, 1, 1),
    ("クラスコード", 166, 2, 1), ("ブリンカー", 170, 1, 1), ("騎手名", 171, 12, 0),
    ("負担重量", 183, 3, 10), ("見習い区分", 186, 1, 1), ("調教師名", 187, 12, 0),
    ("調教師所属", 199, 4, 0),
]
INFO = [
    ("場コード", 0, 2, 1), ("レースコード", 2, 6, 1), ("馬番", 8, 2, 1),
    ("単勝ｵｯｽﾞJO", 54, 5, 10), ("複勝ｵｯｽﾞJO", 59, 5, 10), ("調教CID", 64, 5, 10),
    ("厩舎CID", 69, 5, 10), ("素点CID", 74, 5, 10), ("CID", 79, 3, 1), ("LS指数", 82, 5, 10),
    ("LS評価", 87, 1, 1), ("EM", 88, 1, 1),
]
LATE = [
    ("場コード", 0, 2, 1), ("レースコード", 2, 6, 1), ("馬番", 8, 2, 1), ("IDM直前", 10, 5, 10),
    ("騎手指数直前", 15, 5, 10), ("情報指数直前", 20, 5, 10), ("ｵｯｽﾞ指数", 25, 5, 10),
    ("パドック指数", 30, 5, 10), ("総合指数直前", 40, 5, 10), ("馬具変更", 45, 1, 1),
]
PROGRAM = [
    ("場コード", 0, 2, 1), ("レースコード", 2, 6, 1), ("日時", 8, 12, 0), ("距離", 20, 4, 1),
    ("馬場コード", 24, 1, 1), ("回りコード", 25, 1, 1), ("内外コード", 26, 1, 1),
    ("種別コード", 27, 2, 1), ("条件", 29, 2, 0), ("記号コード", 31, 1, 1),
    ("性別コード", 32, 1, 1), ("指定コード", 33, 1, 1), ("重量コード", 34, 1, 1),
    ("グレードコード", 35, 1, 1), ("レース名", 36, 50, 0), ("回次", 86, 8, 0),
]
KEYS = ["日付", "場コード", "レースコード", "馬番"]


def read(path, layout):
    frame = pd.read_fwf(path, colspecs=[(s, s + w) for _, s, w, _ in layout],
                        names=[n for n, _, _, _ in layout], header=None, encoding="latin-1",
                        dtype=str)
    for name, _, _, scale in layout:
        column = frame[name]
        if scale == 0:
            frame[name] = column.str.encode("latin-1").str.decode("cp932", errors="replace")
        else:
            number = pd.to_numeric(column, errors="coerce")
            frame[name] = number / scale if scale != 1 else number
    return frame


def main():
    out, folder = sys.argv[1], sys.argv[2]
    runners, races = [], []
    for path in sorted(glob.glob(os.path.join(folder, "KYB*.txt"))):
        day = os.path.basename(path)[3:9]
        date = "20%s-%s-%s" % (day[0:2], day[2:4], day[4:6])

        def beside(kind):
            return os.path.join(folder, kind + day + ".txt")

        frame = read(path, RUNNER)
        for kind, layout in (("JO", INFO), ("TY", LATE)):
            if os.path.exists(beside(kind)):
                frame = frame.merge(read(beside(kind), layout), how="left",
                                    on=KEYS[1:], validate="m:1")
        frame.insert(0, "日付", date)
        runners.append(frame)
        if os.path.exists(beside("BA")):
            program = read(beside("BA"), PROGRAM)
            program.insert(0, "日付", date)
            races.append(program)
    with sqlite3.connect(out) as db:
        pd.concat(runners).drop_duplicates(KEYS, keep="last").to_sql(
            "runners", db, if_exists="replace", index=False)
        db.execute("CREATE UNIQUE INDEX runners_key ON runners (日付, 場コード, レースコード, 馬番)")
        db.execute("CREATE INDEX runners_horse ON runners (馬名)")
        db.execute("CREATE INDEX runners_code ON runners (馬コード)")
        if races:
            pd.concat(races).to_sql("races", db, if_exists="replace", index=False)
            db.execute("CREATE UNIQUE INDEX races_key ON races (日付, 場コード, レースコード)")


if __name__ == "__main__":
    main()
