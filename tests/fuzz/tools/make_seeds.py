#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz corpora (valid inputs and a few broken ones).

Seeds copied from files the tools generate (atlases, fonts, pictures) are added by copy_generated_seeds.sh.
Run from the repository root; existing regression inputs in the corpora are left alone.
"""
import json
import os
import sqlite3
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")


def write(harness, name, data):
    folder = os.path.join(ROOT, harness, "corpus")
    os.makedirs(folder, exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(os.path.join(folder, name), mode) as out:
        out.write(data)


def grid_level(rows, columns, level_type=0):
    tiles = []
    steps = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)]
    for r in range(rows):
        for c in range(columns):
            links = [{"r": r + dr, "c": c + dc, "d": d} for d, (dr, dc) in enumerate(steps)
                     if 0 <= r + dr < rows and 0 <= c + dc < columns]
            cell = {"r": r, "c": c, "io": [0, 1, 7], "iow": [0, 1, 7], "oo": [4, 3, 5], "oow": [4, 3, 5],
                    "tob": "ore", "ajc": links}
            if r == rows - 1:
                cell["gt"] = 1
                cell["gd"] = 0
            tiles.append(cell)
    level = {"lt": level_type, "lm": 20, "tables": [{"tiles": tiles, "eoc": [7, 8]}]}
    if level_type == 8:
        level["njc"] = 1
        level["nja"] = 30
    return level


def compact(value):
    return json.dumps(value, separators=(",", ":"))


def level_seeds():
    plain = grid_level(4, 4)
    write("level_file", "plain-4x4.lvl", compact(plain))
    boxes = grid_level(5, 5, 2)
    boxes["tables"][0]["tboxes"] = [{"sz": 1, "r": 3, "c": 0}, {"sz": 2, "r": 4, "c": 3, "rt": 1}]
    boxes["tables"][0]["tiles"][0]["cl"] = 1
    write("level_file", "boxes-5x5.lvl", compact(boxes))
    sets = grid_level(5, 5, 2)
    sets["tables"][0]["ntboxes"] = 2
    sets["tables"][0]["tboxes1"] = [{"sz": 1, "r": 2, "c": 0}]
    sets["tables"][0]["tboxes2"] = [{"sz": 2, "r": 4, "c": 1}]
    write("level_file", "box-sets-5x5.lvl", compact(sets))
    totems = grid_level(4, 4, 3)
    totems["tables"][0]["totems"] = [{"r": 0, "c": 1}]
    totems["tables"][0]["focuses"] = [{"r": 0, "c": 0}]
    totems["tables"][0]["focus_order"] = [{"r": 0, "c": 0}, {"r": 1, "c": 1}]
    write("level_file", "totems-4x4.lvl", compact(totems))
    water = grid_level(4, 4, 1)
    water["tables"][0]["wi"] = 2
    water["tables"][0]["tiles"][5]["wl"] = 1
    write("level_file", "water-4x4.lvl", compact(water))
    blockers = grid_level(4, 4, 4)
    t = blockers["tables"][0]["tiles"]
    t[0]["tl"] = 1
    t[1]["sl"] = 2
    t[2]["mt"] = 1
    t[3]["wt"] = 1
    t[4]["ln"] = 1
    t[5]["fl"] = 1
    t[6]["tob"] = "mtt"
    t[7]["tob"] = "c"
    t[8]["tob"] = "md"
    t[9]["bt"] = 3
    t[10]["oc"] = 2
    blockers["tables"][0]["bf"] = 1
    blockers["nsg"] = 1
    write("level_file", "blockers-4x4.lvl", compact(blockers))
    for level_type, extra in ((6, {"nra": 4}), (8, {}), (9, {"nrm": 2})):
        level = grid_level(3, 3, level_type)
        level.update(extra)
        write("level_file", f"type-{level_type}-3x3.lvl", compact(level))
    write("level_file", "broken-off-the-board.lvl", compact({"lt": 0, "lm": 5, "tables": [
        {"tiles": [{"r": 99, "c": 0}], "eoc": []}]}))
    write("level_file", "broken-no-tables.lvl", '{"lt":0,"lm":5}')
    write("level_file", "broken-truncated.lvl", compact(plain)[:200])


def table_seeds():
    # The first byte picks the table: 0 stars, 1 node positions, 2 types, 3 versions.
    stars = {"sfs": [0, 0] + [x for level in range(1, 181) for x in (level * 2, level * 3)]}
    write("level_tables", "stars", b"\x00" + compact(stars).encode())
    with open(os.path.join(ROOT, "..", "..", "g3", "json", "level-node-positions-v0015.json"), "rb") as f:
        nodes = json.loads(f.read())
    small = {"maps": nodes["maps"][:4]}
    write("level_tables", "node-positions", b"\x01" + compact(small).encode())
    write("level_tables", "types", b"\x02" + compact({"types": [0] + [1 + level % 9 for level in range(180)]}).encode())
    write("level_tables", "versions", b"\x03" + compact({"versions": [""] + ["%04d" % level for level in range(1, 61)]}).encode())
    write("level_tables", "broken-stars", b"\x00" + b'{"sfs": [0, 0, 1e999, -3, "x", null]}')
    write("level_tables", "broken-nodes", b"\x01" + b'{"maps": [{}, {"width": 10, "height": 10, "positions": [[1]]}, 3]}')
    write("level_tables", "broken-types", b"\x02" + b'{"types": "every level"}')
    write("level_tables", "broken-versions", b"\x03" + b'{"versions": [1, 2, 3')


def web_seeds():
    replies = [
        {"mt": "lf", "id": 12, "fbUid": "1000", "pc": "CODE", "pl": 3, "spwc": 6000, "g": 90, "s": "abc",
         "gfre": 10},
        {"mt": "sss", "fsid": 1, "ss": [100, "200", 300.7]},
        {"mt": "gsfss", "sid": 3, "sfss": {"1001": 500, "1002": "700"}},
        {"mt": "gfss", "fss": {"1001": 4, "1002": 9}},
        {"mt": "gfbrqs", "fbrqs": [{"sfuid": "1001", "rqtt": "e", "rqti": 1}]},
        {"mt": "aes", "sfuids": ["1001"]},
        {"mt": "rfbrqs"},
        {"mt": "sfbrqs"},
        {"mt": "ifbrqs"},
        {"mt": "biwgm", "sg": 20, "iid": 2, "eia": 5},
        {"mt": "bmwg", "sg": 15},
        {"mt": "rewgm", "sg": 30},
        {"mt": "pslw", "eg": 10, "eh": 1},
    ]
    for index, reply in enumerate(replies):
        write("web_replies", f"reply-{index:02d}-{reply['mt']}", bytes([index]) + compact(reply).encode())
    write("web_replies", "refusal", b"\x00" + b'{"mt": "er", "ec": "E1"}')
    write("web_replies", "broken-not-json", b"\x01" + b"<html>502</html>")
    write("web_replies", "broken-wrong-field", b"\x02" + b'{"mt": "gsfss", "sid": "x", "sfss": []}')


def graph_seeds():
    # The first byte picks the reply: 0 profile, 1 friends, 2 invitable friends, 3 app requests, 4 a
    # purchase record.
    write("graph_store", "profile", b"\x00" + compact({"id": "1000", "name": "Ada", "locale": "en_GB",
                                                       "currency": {"usd_exchange_inverse": 1}}).encode())
    write("graph_store", "friends", b"\x01" + compact({"data": [{"id": "1001", "name": "Bo"},
                                                                {"id": "1002", "name": "Cy"}]}).encode())
    write("graph_store", "invitable", b"\x02" + compact({"data": [
        {"id": "AVk1", "name": "Di", "picture": {"data": {"url": "https://example.invalid/p.jpg"}}}]}).encode())
    write("graph_store", "app-requests", b"\x03" + compact({"data": [{"id": "55_1000"}, {"id": "56_1000"}]}).encode())
    write("graph_store", "purchase", b"\x04" + compact({"productId": "hf.bm.gold_1",
                                                        "receipt": {"orderId": "o-1", "token": "t"}}).encode())
    write("graph_store", "broken-profile", b"\x00" + b'{"id": 1000, "name": ["x"]}')
    write("graph_store", "broken-friends", b"\x01" + b'{"data": {"id": "1"}}')
    write("graph_store", "broken-purchase", b"\x04" + b'{"productId": 3}')


def atlas_seeds():
    write("atlas_xml", "small.xml", '<TextureAtlas imagePath="page.png">\n'
          '  <SubTexture name="f0001" x="0" y="0" width="16" height="16"/>\n'
          '  <SubTexture name="f0002" x="16" y="0" width="16" height="16" frameX="-1" frameY="-2" '
          'frameWidth="20" frameHeight="20"/>\n'
          '  <SubTexture name="edge" x="30" y="30" width="8" height="8"/>\n'
          '</TextureAtlas>\n')
    write("atlas_xml", "broken-unclosed.xml", '<TextureAtlas imagePath="page.png"><SubTexture name="a" x="0"')
    write("atlas_xml", "broken-outside.xml", '<TextureAtlas imagePath="../page.png">'
          '<SubTexture name="a" x="-1" y="0" width="1e9" height="4"/><SubTexture x="0"/></TextureAtlas>')


def font_seeds():
    lines = ['info face="Fuzz" size=16', "common lineHeight=18 base=14 scaleW=32 scaleH=32 pages=1",
             'page id=0 file="page.png"', "chars count=3"]
    for i, ch in enumerate("AB "):
        lines.append(f"char id={ord(ch)} x={i * 8} y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=9 page=0")
    lines += ["kernings count=1", "kerning first=65 second=66 amount=-1"]
    write("fnt", "small.fnt", "\n".join(lines) + "\n")
    write("fnt", "broken-no-page.fnt", "info face=x\ncommon lineHeight=0\nchar id=65\n")


def picture_seeds():
    # PNG and JPEG seeds come from the generated art (copy_generated_seeds.sh); a few broken headers here.
    write("picture", "broken-png-header", b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x7f\xff\xff\xff\x00\x00\x00\x01")
    write("picture", "broken-jpeg-header", b"\xff\xd8\xff\xe0\x00\x10JFIF\x00")


# The schema the game writes (version 2), with a few rows in every table.
CURRENT_SCHEMA = """
    CREATE TABLE players (id INTEGER PRIMARY KEY, fb_uid TEXT NOT NULL DEFAULT '',
        gold INTEGER NOT NULL DEFAULT 50, energy INTEGER NOT NULL DEFAULT 5, max_energy INTEGER NOT NULL DEFAULT 5,
        last_time_energy_increased INTEGER NOT NULL, hammer INTEGER NOT NULL DEFAULT 3,
        unlocked_ticket_node_time INTEGER NOT NULL DEFAULT -1, sfx_state TEXT NOT NULL DEFAULT 'live',
        bgm_state TEXT NOT NULL DEFAULT 'live', lastTimePopSendEnergyDialog TEXT NOT NULL,
        player_id INTEGER NOT NULL DEFAULT -1, secret TEXT NOT NULL DEFAULT '');
    CREATE TABLE gstates (id INTEGER PRIMARY KEY, cached_fb_uid TEXT NOT NULL DEFAULT '',
        db_version INTEGER NOT NULL DEFAULT 1);
    CREATE TABLE players_stages (player_id INTEGER NOT NULL, stage_id INTEGER NOT NULL, score INTEGER NOT NULL,
        PRIMARY KEY (player_id, stage_id));
    CREATE TABLE tickets (giver_fb_uid TEXT NOT NULL, node_id INTEGER NOT NULL, PRIMARY KEY (giver_fb_uid, node_id));
    CREATE TABLE friends (uid TEXT PRIMARY KEY, name TEXT NOT NULL, last_level INTEGER NOT NULL);
    CREATE TABLE friends_scores (uid TEXT NOT NULL, stage_id INTEGER NOT NULL, score INTEGER NOT NULL,
        PRIMARY KEY (uid, stage_id));
    INSERT INTO players (id, fb_uid, gold, last_time_energy_increased, lastTimePopSendEnergyDialog, player_id)
        VALUES (0, '1000', 90, 1700000000, '1700000000', 12);
    INSERT INTO gstates (id, cached_fb_uid, db_version) VALUES (0, '1000', 2);
    INSERT INTO players_stages VALUES (0, 1, 1200), (0, 2, 900), (0, 3, 4000);
    INSERT INTO friends VALUES ('1001', 'Bo', 4), ('1002', 'Cy', 0);
    INSERT INTO friends_scores VALUES ('1001', 1, 500), ('1001', 2, 800), ('1002', 1, 100);
"""

# Version 1: before the player's server id and secret.
OLD_SCHEMA = """
    CREATE TABLE players (id INTEGER PRIMARY KEY, fb_uid TEXT NOT NULL DEFAULT '',
        gold INTEGER NOT NULL DEFAULT 50, energy INTEGER NOT NULL DEFAULT 5, max_energy INTEGER NOT NULL DEFAULT 5,
        last_time_energy_increased INTEGER NOT NULL, hammer INTEGER NOT NULL DEFAULT 3,
        unlocked_ticket_node_time INTEGER NOT NULL DEFAULT -1, sfx_state TEXT NOT NULL DEFAULT 'live',
        bgm_state TEXT NOT NULL DEFAULT 'live', lastTimePopSendEnergyDialog TEXT NOT NULL);
    INSERT INTO players (id, last_time_energy_increased, lastTimePopSendEnergyDialog) VALUES (0, 1, '1');
"""


def database(script):
    path = os.path.join(tempfile.mkdtemp(), "local.db")
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size = 512")  # small seeds: the fuzzer mutates every byte of them
    db.executescript(script)
    db.commit()
    db.close()
    with open(path, "rb") as f:
        return f.read()


def database_seeds():
    current = database(CURRENT_SCHEMA)
    write("local_db", "current.db", current)
    write("local_db", "version-1.db", database(OLD_SCHEMA))
    write("local_db", "broken-truncated.db", current[: len(current) // 2])
    write("local_db", "broken-header", b"SQLite format 3\x00" + b"\xff" * 84)
    write("local_db", "broken-text", b"not a database")


if __name__ == "__main__":
    level_seeds()
    table_seeds()
    web_seeds()
    graph_seeds()
    atlas_seeds()
    font_seeds()
    picture_seeds()
    database_seeds()
