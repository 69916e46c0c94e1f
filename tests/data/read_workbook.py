#!/usr/bin/env python3
# Prints a workbook's sheets as JSON, each cell with its type, value, number
# format, bold flag and font colour: what a reader of the export sees.
import datetime
import json
import sys

import openpyxl


def cell_json(c):
    if c.value is None:
        return None
    v = c.value
    if isinstance(v, bool):
        kind = "b"
    elif isinstance(v, (int, float)):
        kind = "n"
    elif isinstance(v, datetime.datetime):
        kind, v = "d", v.isoformat()
    elif isinstance(v, datetime.time):
        kind, v = "t", v.isoformat()
    elif isinstance(v, datetime.date):
        kind, v = "d", v.isoformat()
    else:
        kind = "f" if c.data_type == "f" else "s"
    colour = c.font.color.rgb if c.font is not None and c.font.color is not None else None
    return {"t": kind, "v": v, "f": c.number_format, "b": bool(c.font.b), "c": colour if isinstance(colour, str) else None}


book = openpyxl.load_workbook(sys.argv[1])
out = []
for sheet in book.worksheets:
    rows = [[cell_json(c) for c in row] for row in sheet.iter_rows()]
    out.append({"title": sheet.title, "rows": rows})
print(json.dumps(out))
