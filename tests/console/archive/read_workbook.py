#!/usr/bin/env python3
"""Reads a workbook with openpyxl, a reader independent of the one that wrote it, and prints as JSON what the
workbook tests check: every cell of columns A to G with its value and style, the row heights, the merged ranges, the column widths
and the page set-up of the first sheet."""
import datetime
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def colour(c):
    return c.rgb if c is not None and isinstance(c.rgb, str) else None


def side(s):
    return {"style": s.style, "color": colour(s.color)}


def value(v):
    if v is None:
        return None
    if isinstance(v, datetime.datetime):
        return {"type": "date", "value": v.date().isoformat()}
    if isinstance(v, str):
        return {"type": "text", "value": v}
    return {"type": "number", "value": v}


def main(path):
    ws = openpyxl.load_workbook(path).worksheets[0]
    cells = {}
    for row in ws.iter_rows(min_row=1, max_row=ws.max_row, min_col=1, max_col=7):
        for c in row:
            cells[c.coordinate] = {
                "value": value(c.value),
                "format": c.number_format,
                "bold": bool(c.font.b),
                "horizontal": c.alignment.horizontal,
                "vertical": c.alignment.vertical,
                "wrap": bool(c.alignment.wrap_text),
                "fill": c.fill.fill_type,
                "fillColor": colour(c.fill.fgColor),
                "borders": [side(c.border.left), side(c.border.right), side(c.border.top), side(c.border.bottom)],
            }
    print(json.dumps({
        "maxRow": ws.max_row,
        "cells": cells,
        "heights": {str(r): ws.row_dimensions[r].height for r in range(1, ws.max_row + 1)},
        "merged": sorted(str(r) for r in ws.merged_cells.ranges),
        "widths": {get_column_letter(i): ws.column_dimensions[get_column_letter(i)].width for i in range(1, 8)},
        "paperSize": int(ws.page_setup.paperSize or 0),
        "orientation": ws.page_setup.orientation,
        "centredHorizontally": bool(ws.print_options.horizontalCentered),
        "marginLeft": ws.page_margins.left,
        "marginRight": ws.page_margins.right,
        "printTitleRows": ws.print_title_rows,
    }))


if __name__ == "__main__":
    main(sys.argv[1])
