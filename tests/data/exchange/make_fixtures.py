#!/usr/bin/python3
# Writes the entry lists the exchange tests read, with openpyxl and Python's csv module (Debian's
# python3-openpyxl): run it from this folder to make them again.
#
#   entries.xlsx         as Excel writes a workbook: shared strings, numbers, a date for a year of birth, title
#                        rows above the headings, and a second sheet "Юниоры"
#   entries-inline.xlsx  as openpyxl itself writes one: inline strings (no shared strings part), with a
#                        rich-text cell put in, and a year given as a bare date serial number
#   entries-excel.csv    as Russian Excel saves "CSV (разделители - точка с запятой)": code page 1251, ";"
import csv
import datetime
import io
import re
import zipfile

import openpyxl


def rewrite(buffer, path, change):
    """Copies the package in `buffer` to `path`, each part's text passed through change(name, text); a part
    for which it returns None is left out, and change(name, None) after the copy may add parts."""
    source = zipfile.ZipFile(io.BytesIO(buffer.getvalue()))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for info in source.infolist():
            text = change(info.filename, source.read(info.filename).decode())
            if text is not None:
                target.writestr(info, text.encode())
        for name, text in change(None, None) or []:
            target.writestr(name, text.encode())


def excel_workbook(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Заявка"
    ws.append(["Заявка на первенство города по самбо"])
    ws.append([])
    ws.append(["№", "Вес", "ФАМИЛИЯ", "Имя", "Год рождения", "Звание", "Клуб", "Регион", "Тренер"])
    ws.append([1, 60, "Иванов", "Пётр", datetime.datetime(1990, 5, 12), 1, "Старт", "Север", "Сидоров А.И."])
    ws.append([2, "60 кг", "Петров", "Иван", 1991, "КМС", "Динамо", "Юг", "Сидоров А.И."])
    ws.append([])
    ws.append([3, 70, "Сидоров", "Олег", 1989, 2, "Старт", "Север", "Петров"])
    ws.append([4, None, "Кузнецов", "Илья", 1992, 3, "Старт", "Север", "Петров"])
    ws.append([5, 75.5, "Смирнов", "Антон", 1990, "МС", "Динамо", "Юг", None])
    ws.append([6, 60, "иванов", "ПЁТР", 1990, 1, "Старт", "Север", "Сидоров А.И."])
    ws.append([7, 80, "Ли 李", "Вэй", 1993, None, "Восток", "Восток", None])
    ws["E4"].number_format = "dd.mm.yyyy"
    ws.merge_cells("A1:I1")
    juniors = wb.create_sheet("Юниоры")
    juniors.append(["Фамилия", "Имя", "Весовая категория", "Г.Р."])
    juniors.append(["Волков", "Максим", "50 кг", 2008])
    buffer = io.BytesIO()
    wb.save(buffer)

    # openpyxl writes its strings inline; Excel keeps them in the shared strings part and leaves the type
    # of a number cell out.
    shared = []

    def to_shared(match):
        item = match.group(2)
        if item not in shared:
            shared.append(item)
        return '<c%s t="s"><v>%d</v></c>' % (match.group(1), shared.index(item))

    def change(name, text):
        if name is None:
            items = "".join("<si>%s</si>" % item for item in shared)
            return [("xl/sharedStrings.xml",
                     '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="http://schemas.'
                     'openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>'
                     % (len(shared), len(shared), items))]
        if name.startswith("xl/worksheets/"):
            text = re.sub(r'<c([^>]*?) t="inlineStr"><is>(.*?)</is></c>', to_shared, text)
            text = text.replace(' t="n"', "")
        if name == "xl/_rels/workbook.xml.rels":
            text = text.replace("</Relationships>",
                                '<Relationship Id="rIdSst" Type="http://schemas.openxmlformats.org/'
                                'officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
                                "</Relationships>")
        if name == "[Content_Types].xml":
            text = text.replace("</Types>",
                                '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.'
                                'openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
        return text

    rewrite(buffer, path, change)


def inline_workbook(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Лист1"
    ws.append(["Фамилия", "Имя", "Команда", "Общество", "Категория", "Г.Р.", "Разряд", "Тренер"])
    ws.append(["Белов", "Денис", "Запад", "Локомотив", "66 кг", 32874, 1, "Орлов"])
    ws.append(["Чернов", "Юрий", "Запад", "Локомотив", "66 кг", 1988, "КМС", "Орлов"])
    buffer = io.BytesIO()
    wb.save(buffer)

    # openpyxl writes inline strings; one of them becomes rich text in two runs, with a phonetic run that
    # is no part of the text.
    def escaped(word):
        return "".join("&#%d;" % ord(c) for c in word)

    def change(name, text):
        if name == "xl/worksheets/sheet1.xml":
            text = text.replace("<is><t>%s</t></is>" % escaped("Белов"),
                                "<is><r><t>Бе</t></r><r><rPr><b/></rPr><t>лов</t></r>"
                                '<rPh sb="0" eb="1"><t>べ</t></rPh></is>')
        return text

    rewrite(buffer, path, change)


def excel_csv(path):
    with open(path, "w", encoding="cp1251", newline="") as f:
        w = csv.writer(f, delimiter=";", lineterminator="\r\n")
        w.writerow(["Заявка команды \"Север\"; тренер Сидоров", "", "", "", ""])
        w.writerow(["ФИО", "Г.Р.", "Весовая категория", "Команда", "Разряд"])
        w.writerow(["Иванов Пётр Сергеевич", "1990", "60 кг", "Север", "1"])
        w.writerow(["Ёлкин Антон", "12.03.1991", "70 кг", "Север, Старт", "КМС"])
        w.writerow(["", "", "", "", ""])
        w.writerow(["Пушкин", "1992", "", "Север", ""])


excel_workbook("entries.xlsx")
inline_workbook("entries-inline.xlsx")
excel_csv("entries-excel.csv")
