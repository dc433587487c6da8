#!/usr/bin/env python3
"""Writes the application's icons: simple line drawings on a 16 x 16 grid, made for this project.

Run it from this folder; it writes every icon here and a lighter variant into dark/.
"""
import os

SHAPES = {
    # search: a lens and its handle
    "find": '<circle cx="6.5" cy="6.5" r="4"/><line x1="9.5" y1="9.5" x2="14" y2="14"/>',
    "find2": '<circle cx="6.5" cy="6.5" r="4.5"/><line x1="10" y1="10" x2="15" y2="15"/>'
             '<line x1="4.5" y1="6.5" x2="8.5" y2="6.5"/>',
    "find3": '<rect x="1" y="1" width="14" height="14" rx="3"/><circle cx="7" cy="7" r="3"/>'
             '<line x1="9.2" y1="9.2" x2="12.5" y2="12.5"/>',
    "show": '<path d="M1 8 Q8 1 15 8 Q8 15 1 8 Z"/><circle cx="8" cy="8" r="2"/>',
    "hide": '<path d="M1 8 Q8 1 15 8 Q8 15 1 8 Z"/><line x1="2" y1="14" x2="14" y2="2"/>',
    "close": '<line x1="3" y1="3" x2="13" y2="13"/><line x1="13" y1="3" x2="3" y2="13"/>',
    "reset": '<path d="M13 8 A5 5 0 1 1 8 3"/><polyline points="8,1 10,3 8,5"/>',
    "brackets": '<polyline points="5,2 2,2 2,14 5,14"/><polyline points="11,2 14,2 14,14 11,14"/>'
                '<line x1="6" y1="8" x2="10" y2="8"/>',
    "filter_plus": '<polygon points="1,2 11,2 7,8 7,13 5,13 5,8"/>'
                   '<line x1="12" y1="9" x2="12" y2="15"/><line x1="9" y1="12" x2="15" y2="12"/>',
    "filter_plus_green": '<polygon points="1,2 11,2 7,8 7,13 5,13 5,8" fill="#3a3"/>'
                         '<line x1="12" y1="9" x2="12" y2="15"/><line x1="9" y1="12" x2="15" y2="12"/>',
    "filter_dir": '<path d="M1 4 H6 L7 5 H15 V13 H1 Z"/><polygon points="6,7 12,7 9,10"/>',
    "bookmark": '<polygon points="4,1 12,1 12,15 8,11 4,15"/>',
    "collapse": '<rect x="2" y="2" width="12" height="12"/><line x1="5" y1="8" x2="11" y2="8"/>',
    "expand": '<polyline points="1,5 1,1 5,1"/><polyline points="11,1 15,1 15,5"/>'
              '<polyline points="15,11 15,15 11,15"/><polyline points="5,15 1,15 1,11"/>',
    "tree3": '<line x1="3" y1="2" x2="3" y2="14"/><line x1="3" y1="5" x2="8" y2="5"/>'
             '<line x1="3" y1="11" x2="8" y2="11"/><rect x="9" y="3" width="5" height="4"/>'
             '<rect x="9" y="9" width="5" height="4"/>',
    "app": '<rect x="2" y="2" width="5" height="5"/><rect x="9" y="2" width="5" height="5"/>'
           '<rect x="2" y="9" width="5" height="5"/><rect x="9" y="9" width="5" height="5"/>',
    "wheel": '<circle cx="8" cy="8" r="3"/><circle cx="8" cy="8" r="6.5" stroke-dasharray="2.5 1.5"/>',
    "help": '<circle cx="8" cy="8" r="7"/><path d="M6 6 A2 2 0 1 1 8 8 V10"/>'
            '<line x1="8" y1="12" x2="8" y2="13"/>',
    "window": '<rect x="1" y="2" width="14" height="12"/><line x1="1" y1="5" x2="15" y2="5"/>',
    "ar_left": '<polyline points="9,3 4,8 9,13"/><line x1="4" y1="8" x2="14" y2="8"/>',
    "ar_right": '<polyline points="7,3 12,8 7,13"/><line x1="2" y1="8" x2="12" y2="8"/>',
    "ar_up": '<polyline points="3,7 8,2 13,7"/><line x1="8" y1="2" x2="8" y2="14"/>',
    "root": '<line x1="8" y1="1" x2="8" y2="6"/><line x1="3" y1="6" x2="13" y2="6"/>'
            '<line x1="3" y1="6" x2="3" y2="10"/><line x1="13" y1="6" x2="13" y2="10"/>'
            '<rect x="1" y="10" width="4" height="4"/><rect x="11" y="10" width="4" height="4"/>',
    "home": '<polyline points="1,8 8,1 15,8"/><polyline points="3,6 3,15 13,15 13,6"/>'
            '<rect x="6.5" y="10" width="3" height="5"/>',
    "refresh": '<path d="M13 5 A5.5 5.5 0 1 0 13.5 10"/><polyline points="13,1 13,5 9,5"/>',
    "picture": '<rect x="1" y="2" width="14" height="12"/><polyline points="1,12 6,7 10,11 12,9 15,12"/>'
               '<circle cx="11" cy="5.5" r="1.2"/>',
    "minus": '<line x1="3" y1="8" x2="13" y2="8"/>',
    "plus": '<line x1="3" y1="8" x2="13" y2="8"/><line x1="8" y1="3" x2="8" y2="13"/>',
    "delete": '<rect x="4" y="4" width="8" height="11"/><line x1="2" y1="4" x2="14" y2="4"/>'
              '<line x1="6" y1="1" x2="10" y2="1"/><line x1="7" y1="7" x2="7" y2="12"/>'
              '<line x1="9" y1="7" x2="9" y2="12"/>',
    "edit": '<polygon points="2,14 3,10 11,2 14,5 6,13"/><line x1="9" y1="4" x2="12" y2="7"/>',
    "ar_down": '<polyline points="3,9 8,14 13,9"/><line x1="8" y1="2" x2="8" y2="14"/>',
    "delete_all": '<rect x="4" y="4" width="8" height="11"/><line x1="2" y1="4" x2="14" y2="4"/>'
                  '<line x1="6" y1="1" x2="10" y2="1"/><line x1="6" y1="7" x2="10" y2="12"/>'
                  '<line x1="10" y1="7" x2="6" y2="12"/>',
    "apply": '<polyline points="2,8 6,12 14,3"/>',
    "cancel": '<circle cx="8" cy="8" r="6.5"/><line x1="5" y1="5" x2="11" y2="11"/>'
              '<line x1="11" y1="5" x2="5" y2="11"/>',
    # a test tube: the test run of an application, and the same crossed out when it failed
    "crash_test": '<path d="M6 1 V11 A2 2 0 0 0 10 11 V1"/><line x1="5" y1="1" x2="11" y2="1"/>'
                  '<line x1="6" y1="7" x2="10" y2="7"/>',
    "crash_test_failed": '<path d="M6 1 V11 A2 2 0 0 0 10 11 V1"/><line x1="5" y1="1" x2="11" y2="1"/>'
                         '<line x1="1" y1="15" x2="15" y2="3" stroke="#c33"/>',
    # details window: hit stepping, layers, pattern mode, file manager, tab icons
    "ar_up_up": '<line x1="3" y1="2" x2="13" y2="2"/><polyline points="3,9 8,4 13,9"/>'
                '<polyline points="3,14 8,9 13,14"/>',
    "ar_down": '<polyline points="3,9 8,14 13,9"/><line x1="8" y1="2" x2="8" y2="14"/>',
    "ar_down_down": '<line x1="3" y1="14" x2="13" y2="14"/><polyline points="3,7 8,12 13,7"/>'
                    '<polyline points="3,2 8,7 13,2"/>',
    "layer": '<polygon points="8,2 15,6 8,10 1,6"/><polyline points="1,9 8,13 15,9"/>',
    "pattern": '<rect x="1" y="5" width="14" height="6" stroke-dasharray="2 1"/>'
               '<line x1="8" y1="2" x2="8" y2="14"/>',
    "fileManager1": '<path d="M1 3 H6 L7 4.5 H15 V13 H1 Z"/><line x1="1" y1="6.5" x2="15" y2="6.5"/>',
    "text": '<polygon points="3,1 10,1 13,4 13,15 3,15"/><line x1="5" y1="6" x2="11" y2="6"/>'
            '<line x1="5" y1="9" x2="11" y2="9"/><line x1="5" y1="12" x2="9" y2="12"/>',
    "xml": '<polyline points="5,4 1,8 5,12"/><polyline points="11,4 15,8 11,12"/>'
           '<line x1="9.5" y1="3" x2="6.5" y2="13"/>',
    "bin": '<rect x="1" y="2" width="14" height="12"/><line x1="4.5" y1="5" x2="4.5" y2="11"/>'
           '<rect x="8" y="5" width="4" height="6" rx="2"/>',
    # the applications editor
    "app_new": '<rect x="1" y="1" width="4" height="4"/><rect x="7" y="1" width="4" height="4"/>'
               '<rect x="1" y="7" width="4" height="4"/><line x1="12" y1="8" x2="12" y2="15"/>'
               '<line x1="8.5" y1="11.5" x2="15.5" y2="11.5"/>',
    "menu_new": '<line x1="1" y1="3" x2="10" y2="3"/><line x1="1" y1="6.5" x2="10" y2="6.5"/>'
                '<line x1="1" y1="10" x2="6" y2="10"/><line x1="12" y1="8" x2="12" y2="15"/>'
                '<line x1="8.5" y1="11.5" x2="15.5" y2="11.5"/>',
    "separator_new": '<line x1="1" y1="6" x2="10" y2="6" stroke-dasharray="2 1.5"/>'
                     '<line x1="12" y1="8" x2="12" y2="15"/><line x1="8.5" y1="11.5" x2="15.5" y2="11.5"/>',
    "separator": '<line x1="1" y1="8" x2="15" y2="8" stroke-dasharray="2 1.5"/>',
    "details": '<rect x="1" y="2" width="14" height="12"/><line x1="4" y1="5.5" x2="12" y2="5.5"/>'
               '<line x1="4" y1="8" x2="12" y2="8"/><line x1="4" y1="10.5" x2="9" y2="10.5"/>',
    "copy": '<rect x="5" y="5" width="9" height="10"/><polyline points="3,11 2,11 2,1 11,1 11,3"/>',
    "cut": '<circle cx="4" cy="12" r="2.5"/><circle cx="12" cy="12" r="2.5"/>'
           '<line x1="5.5" y1="10" x2="12" y2="1"/><line x1="10.5" y1="10" x2="4" y2="1"/>',
    "insert": '<rect x="3" y="3" width="10" height="12"/><rect x="6" y="1" width="4" height="3"/>'
              '<line x1="6" y1="9" x2="10" y2="9"/><line x1="8" y1="7" x2="8" y2="11"/>',
    "save_as": '<polygon points="1,1 12,1 15,4 15,15 1,15"/><rect x="4" y="1" width="7" height="4"/>'
                '<rect x="4" y="9" width="8" height="6"/>',
    "load_from": '<path d="M1 4 H6 L7 5 H15 V14 H1 Z"/><polyline points="6,10 8,8 10,10"/>'
                  '<line x1="8" y1="8" x2="8" y2="13"/>',
    # the properties window: a pocket calculator with its display and keys
    "calc": '<rect x="3" y="1" width="10" height="14" rx="1"/><rect x="5" y="3" width="6" height="3"/>'
            '<circle cx="5.5" cy="9" r="0.4"/><circle cx="8" cy="9" r="0.4"/>'
            '<circle cx="10.5" cy="9" r="0.4"/><circle cx="5.5" cy="12" r="0.4"/>'
            '<circle cx="8" cy="12" r="0.4"/><circle cx="10.5" cy="12" r="0.4"/>',
}


def svg(body, colour):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16" '
            f'fill="none" stroke="{colour}" stroke-width="1.3" stroke-linecap="round" '
            f'stroke-linejoin="round">{body}</svg>\n')


def main():
    os.makedirs("dark", exist_ok=True)
    for name, body in SHAPES.items():
        with open(f"{name}.svg", "w") as f:
            f.write(svg(body, "#2d3339"))
        with open(f"dark/{name}.svg", "w") as f:
            f.write(svg(body, "#efefef"))


if __name__ == "__main__":
    main()
