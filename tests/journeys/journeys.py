"""Journeys through the contact windows, driven as a person does (see desktop.py).

    journeys.py <bin folder> <source folder> <journey>
    journeys.py --list

Each journey runs on its own display with its own copy of the demo database. With
JOURNEY_SHOTS naming a folder, each step leaves a screenshot there; JOURNEY_KEEP keeps the
journey's folder (database, program output, KQERR.LOG). A journey is a function of the
Desktop, listed in JOURNEYS; ctest runs each one as a test of its own.
"""

import os
import sys
import time

from desktop import (Desktop, JourneyError, box_beside, caption_of, descendants, extents,
                     focused, one, table_cell, table_cells, table_header, table_headers, text_of,
                     wait_for)

LISTA = "Actualización de Vinculari"
FORM = "Vinculari"
MAPA = "Mapas de direcciones"
MARCA = (200, 220, 255)   # the back colour of a marked row

# The form's boxes in the order Enter walks them, by their captions.
CAJAS = ["Nombre y Apellido:", "Domicilio:", "Localidad:", "C Postal:", "Provincia:",
         "Nro. Documento", "Telefono:", "Fax:", "Celular:", "E-m@il:", "Pagina Web:", "Cargo"]


def check(condition, message):
    if not condition:
        raise JourneyError(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise JourneyError("%s: expected %r, found %r" % (what, expected, actual))


def check_readable(d, wid, what):
    """What the window shows reaches the screen: its area holds more than one colour (a box
    left unpainted, or grabbed wrongly, is one flat colour). A window just mapped may paint
    a moment later."""
    x, y, w, h = d.geometry(wid)

    def colours():
        screen = d.grab()
        return {d.pixel(x + i, y + j, screen) for i in range(0, w, 2) for j in range(0, h, 2)}
    wait_for(lambda: len(colours()) > 1,
             lambda: "%s readable on the screen; its area is all %s" % (what, colours()))


def message_text(d, title):
    """The words of the message box titled `title`."""
    return " ".join(a.get_name() for a in descendants(d.top(title), "label") if a.get_name())


class Contactos:
    """The program's windows as a person sees them."""

    def __init__(self, d):
        self.d = d
        self.list_wid = None
        self.form_wid = None

    def open_list(self):
        wid = self.d.window(LISTA)
        # Wide enough for every button of the toolbars.
        self.d.place(wid, 0, 0, 1270, 470)
        self.list_wid = wid
        return self.d.top(LISTA)

    def grid(self):
        return one(self.d.top(LISTA), "table")

    def column(self, title):
        return table_headers(self.grid()).index(title)

    def rows(self):
        """The list's rows as {column title: text}."""
        grid = self.grid()
        titles = table_headers(grid)
        return [dict(zip(titles, r)) for r in table_cells(grid)]

    def row_of(self, name):
        for i, r in enumerate(self.rows()):
            if r["Nombre_y_Apellido"] == name:
                return i
        raise JourneyError("%r is not in the list" % name)

    def cell(self, name, title="Nombre_y_Apellido"):
        return table_cell(self.grid(), self.row_of(name), self.column(title))

    def click_row(self, name, **kw):
        self.d.click_on(self.cell(name), **kw)

    def marked(self):
        """The names of the rows painted as marked, read from the screen's pixels."""
        grid = self.grid()
        column = table_headers(grid).index("Nombre_y_Apellido")
        screen = self.d.grab()
        names = []
        for i, r in enumerate(table_cells(grid)):
            x, y, w, h = extents(table_cell(grid, i, column))
            if h > 0 and self.d.pixel(x + w - 3, y + h // 2, screen) == MARCA:
                names.append(r[column])
        return names

    def mark_rows(self, first, *more):
        """Marks rows by their names, the first with a click, the rest with Ctrl and a click;
        returns the names once the screen shows them marked."""
        self.click_row(first)
        for name in more:
            self.click_row(name, modifiers=["ctrl"])
        names = [first, *more]
        wait_for(lambda: self.marked() == names,
                 lambda: "%r marked (marked: %r)" % (names, self.marked()))
        return names

    def mail_recipients(self):
        """Mens in the list: the send form opens; what its Para box holds."""
        self.toolbar("Mens")
        wid = self.d.window("Formulario Envio de eMail")
        self.d.place(wid, 0, 480)
        return text_of(box_beside(self.d.top("Formulario Envio de eMail"), "Para:"))

    def toolbar(self, caption):
        self.d.xdotool("windowfocus", "--sync", self.list_wid)
        self.d.click_on(one(self.d.top(LISTA), "push button", caption))

    def refresh_list(self):
        self.d.xdotool("windowfocus", "--sync", self.list_wid)
        self.d.click_on(self.cell(self.rows()[0]["Nombre_y_Apellido"]))
        self.d.key("F9")

    def page_label(self):
        """What the list says of its pages: "Página 2 de 3"."""
        for label in descendants(self.d.top(LISTA), "label"):
            words = (label.get_name() or "").split()
            if len(words) == 4 and words[0] == "Página" and words[2] == "de":
                return " ".join(words)
        raise JourneyError("no page label in the list")

    def set_page_size(self, size):
        """Types a page size into the list's page-size box and presses Enter."""
        boxes = [b for b in descendants(self.d.top(LISTA), "combo box")
                 if b.get_description() == "Registros por pagina"]
        check(boxes, "the page-size box")
        self.d.click_on(boxes[0])
        self.d.key("End", "shift+Home")
        self.d.type(str(size))
        self.d.key("Return")

    def page_button(self, which):
        """Clicks a page button: "first", "previous", "next" or "last"."""
        back = descendants(self.d.top(LISTA), "push button", "\u25C0")
        forward = descendants(self.d.top(LISTA), "push button", "\u25B6")
        check(len(back) == 2 and len(forward) == 2, "the four page buttons")
        button = {"first": back[0], "previous": back[1], "next": forward[0],
                  "last": forward[1]}[which]
        self.d.click_on(button)

    def open_form(self):
        wid = self.d.window(FORM)
        self.d.place(wid, 0, 480)
        self.form_wid = wid
        return self.d.top(FORM)

    def box(self, caption):
        return box_beside(self.d.top(FORM), caption)

    def form_text(self, caption):
        return text_of(self.box(caption))

    def focused_caption(self):
        """The caption of the form's box that has the keyboard, or None."""
        form = self.d.top(FORM)
        box = focused(form)
        return caption_of(form, box) if box is not None else None

    def type_into(self, caption, text):
        """Clicks into the box beside `caption`, replaces its text by typing."""
        self.d.click_on(self.box(caption))
        # Selected with keys the code-search box ignores, then typed over.
        self.d.key("End", "shift+Home")
        if text:
            self.d.type(text)
        else:
            self.d.key("BackSpace")

    def answer(self, title, button=None, shot=None):
        """Waits for the message titled `title`, answers it with Enter or by clicking
        `button`, and gives the keyboard back to the form; returns the message's text."""
        self.d.window(title)
        text = message_text(self.d, title)
        if shot:
            self.d.shot(shot)
        if button:
            self.d.press(title, button)
        else:
            self.d.key("Return")
        self.d.gone(title, back_to=self.form_wid)
        return text

    def start_on_ana(self):
        """Starts the program and opens contact 4, Ana Acosta, by double-click in the list."""
        self.d.start()
        self.open_list()
        self.click_row("Ana Acosta", repeat=2)
        self.open_form()
        wait_for(lambda: self.form_text("Nombre y Apellido:") == "Ana Acosta",
                 "contact 4 to load")

    def contact(self, number):
        rows = self.d.query("SELECT Nombre_y_Apellido, Domicilio, Telefono FROM MA_VINCULARI "
                            "WHERE IdContacto = ?", number)
        return rows[0] if rows else None


# ---- the journeys -------------------------------------------------------------------------------

def open_edit_and_save(d):
    """Opens a contact by double-click, walks its boxes with Enter, changes the phone, saves
    with F2 and finds the change in the refreshed list; Enter in the list opens a row too."""
    c = Contactos(d)
    d.start()
    c.open_list()
    d.shot("list")
    c.click_row("Ana Acosta", repeat=2)
    c.open_form()
    check_equal(c.form_text("Codigo:"), "4", "the code box")
    check_equal(c.form_text("Nombre y Apellido:"), "Ana Acosta", "the name box")
    d.shot("form-opened")

    d.click_on(c.box(CAJAS[0]))
    for here, following in zip(CAJAS, CAJAS[1:]):
        check_equal(c.focused_caption(), here, "the box with the keyboard")
        d.key("Return")
        wait_for(lambda: c.focused_caption() == following,
                 lambda: "Enter to move from %r to %r (now in %r)"
                 % (here, following, c.focused_caption()))
    c.type_into("Telefono:", "011 4999-0000")
    d.shot("phone-typed")
    d.key("F2")
    wait_for(lambda: c.contact(4)[2] == "011 4999-0000", "the phone to be saved")
    check_equal(c.form_text("Codigo:"), "", "the code box after the save")
    check_equal(c.contact(4)[:2], ("Ana Acosta", "Rivadavia 100"), "the rest of contact 4")

    c.refresh_list()
    wait_for(lambda: c.rows()[c.row_of("Ana Acosta")]["Telefono"] == "011 4999-0000",
             "the list to show the new phone")
    d.shot("list-refreshed")

    c.click_row("Bruno Herrera")
    d.key("Return")
    c.open_form()
    wait_for(lambda: c.form_text("Nombre y Apellido:") == "Bruno Herrera",
             "Enter in the list to open Bruno Herrera")
    d.shot("form-by-enter")


def new_contact(d):
    """Nuevo in the list, the form typed from the first box to the last with Enter between
    them, saved with F2 and found in the refreshed list; the province caption goes with the
    saved contact."""
    c = Contactos(d)
    d.start()
    c.open_list()
    c.toolbar("Nuevo")
    c.open_form()
    check_equal(c.form_text("Codigo:"), "51", "the proposed number")
    wait_for(lambda: c.focused_caption() == "Codigo:", "the keyboard in the code box")
    d.key("Return")
    values = {"Nombre y Apellido:": "Ramona Núñez", "Domicilio:": "Tucumán 12",
              "Localidad:": "Tandil", "C Postal:": "7000", "Provincia:": "b",
              "Nro. Documento": "20123456", "Telefono:": "0249 442-0000", "Fax:": "",
              "Celular:": "249 555-0101", "E-m@il:": "rnunez@example.com",
              "Pagina Web:": "", "Cargo": "Compras"}
    for caption in CAJAS:
        wait_for(lambda: c.focused_caption() == caption,
                 lambda: "the keyboard in %r (now in %r)" % (caption, c.focused_caption()))
        d.type(values[caption])
        d.key("Return")
    form = d.top(FORM)
    province = province_caption(form)
    check_equal(province.get_name(), "Buenos Aires", "the province caption")
    d.shot("new-typed")
    d.key("F2")
    wait_for(lambda: c.contact(51), "contact 51 to be saved")
    check_equal(d.query("SELECT Nombre_y_Apellido, Domicilio, Localidad, C_Postal, Provincia, "
                        "NroDocumento, Telefono, Fax, Celular, email, WebSite, Cargo "
                        "FROM MA_VINCULARI WHERE IdContacto = 51")[0],
                ("Ramona Núñez", "Tucumán 12", "Tandil", "      7000", "   B", "     20123456",
                 "0249 442-0000", None, "249 555-0101", "rnunez@example.com", None, "Compras"),
                "contact 51")
    check_equal(c.form_text("Codigo:"), "", "the code box after the save")
    check_equal(province_caption(d.top(FORM)).get_name(), "...",
                "the province caption after the save")
    d.shot("new-saved")
    c.refresh_list()
    wait_for(lambda: any(r["Nombre_y_Apellido"] == "Ramona Núñez" for r in c.rows()),
             "the new contact in the list")


def province_caption(form):
    province = box_beside(form, "Provincia:")
    px, py, pw, ph = extents(province)
    return min((l for l in descendants(form, "label")
                if extents(l)[0] >= px + pw and abs(extents(l)[1] - py) < 10),
               key=lambda l: extents(l)[0])


def code_changed_without_enter(d):
    """Another contact's number typed into the code box, the box left with the mouse, F2:
    neither contact takes the other's data, and a new contact is never saved over an
    existing one."""
    c = Contactos(d)
    d.start()
    c.open_list()
    before = {n: c.contact(n) for n in (1, 4)}
    c.click_row("Ana Acosta", repeat=2)
    c.open_form()
    wait_for(lambda: c.form_text("Nombre y Apellido:") == "Ana Acosta", "contact 4 to load")
    c.type_into("Telefono:", "011 4000-4444")
    c.type_into("Codigo:", "1")
    d.click_on(one(d.top(FORM), "label", "Codigo:"))
    d.shot("code-changed")
    # The code-search box that opened over the code box closes when another box is clicked.
    d.click_on(c.box("Fax:"))
    d.key("F2")
    message = c.answer("Aviso al operador...", shot="refused")
    check("otro contacto" in message, "the refusal names the other contact: %r" % message)
    check_equal(c.contact(1), before[1], "contact 1")
    check_equal(c.contact(4), before[4], "contact 4")
    check_equal(c.form_text("Codigo:"), "4", "the code box back on the loaded contact")
    check_equal(c.form_text("Telefono:"), "011 4000-4444", "the typed phone, kept")
    d.key("F2")
    wait_for(lambda: c.contact(4)[2] == "011 4000-4444", "contact 4 to be saved")
    check_equal(c.contact(1), before[1], "contact 1")

    # A new contact: its number accepted, then an existing one typed over it.
    c.toolbar("Nuevo")
    d.xdotool("windowfocus", "--sync", c.form_wid)
    wait_for(lambda: c.form_text("Codigo:") == "51", "the proposed number")
    wait_for(lambda: c.focused_caption() == "Codigo:", "the code box")
    d.key("Return")
    wait_for(lambda: c.focused_caption() == "Nombre y Apellido:", "the name box")
    d.type("Nadie Nuevo")
    c.type_into("Codigo:", "1")
    d.click_on(c.box("Fax:"))
    d.key("F2")
    message = c.answer("Clave Duplicada", shot="number-exists")
    check("ya existe" in message and "51" in message,
          "the message says the number exists and proposes 51: %r" % message)
    check_equal(c.contact(1), before[1], "contact 1")
    check_equal(c.form_text("Codigo:"), "51", "the proposed number")
    d.key("F2")
    wait_for(lambda: c.contact(51), "contact 51 to be saved")
    check_equal(c.contact(51)[0], "Nadie Nuevo", "contact 51")


def remove_link_after_code_change(d):
    """QUITAR of a linked account after another number was typed into the code box: only the
    loaded contact loses its link."""
    c = Contactos(d)
    d.start()
    c.open_list()
    links = "SELECT IDCONTACTO, CUENTA FROM MA_VINCULARI_CUENTAS WHERE CUENTA = 'C0001' " \
            "ORDER BY IDCONTACTO"
    before = d.query(links)
    check((1, "C0001") in before and (4, "C0001") in before, "contacts 1 and 4 linked")
    c.click_row("Ana Acosta", repeat=2)
    c.open_form()
    wait_for(lambda: c.form_text("Nombre y Apellido:") == "Ana Acosta", "contact 4 to load")
    c.type_into("Codigo:", "1")
    remove_first_link(d)
    d.shot("remove-asked")
    c.answer("Aviso al operador!!!", "Sí")
    wait_for(lambda: d.query(links) != before, "the link to be removed")
    check_equal(d.query(links), [r for r in before if r != (4, "C0001")], "the links of C0001")


def visible_tree(t):
    return extents(t)[2] > 0 and "Codigo" in table_headers(t)


def remove_first_link(d):
    """Selects the first account of the form's list and presses "-" beside it."""
    form = d.top(FORM)
    accounts = [t for t in descendants(form, "tree") if visible_tree(t)][0]
    d.click_on(table_cell(accounts, 0, 0))
    d.click_on(one(form, "push button", "-"))


def marks_map_and_mail(d):
    """Rows marked with click, Shift+click, Shift+Down, Ctrl+click and Ctrl+Down; MAPA lists
    exactly their accounts in the map window, MAIL addresses exactly their e-mails."""
    # Addresses for the accounts of the marked contacts, where the demo has none.
    for code, street, number, town in [("C0001", "Av. Corrientes", "1234", "Buenos Aires"),
                                       ("P0002", "Lavalle", "401", "Buenos Aires"),
                                       ("C0003", "Florida", "520", "Buenos Aires")]:
        d.execute("INSERT OR IGNORE INTO MA_CUENTASADIC (Codigo, Calle, Numero, Localidad) "
                  "VALUES (?, ?, ?, ?)", code, street, number, town)
    c = Contactos(d)
    d.start()
    c.open_list()
    steps = [
        (lambda: c.click_row("Ana Acosta"), ["Ana Acosta"]),
        (lambda: c.click_row("Carla Peralta", modifiers=["shift"]),
         ["Ana Acosta", "Belén Molina", "Bruno Herrera", "Carla Peralta"]),
        (lambda: d.key("shift+Down"), ["Carla Peralta", "Claudio Funes"]),
        (lambda: c.click_row("Ana Acosta", modifiers=["ctrl"]),
         ["Ana Acosta", "Carla Peralta", "Claudio Funes"]),
        (lambda: d.key("ctrl+Down"),
         ["Ana Acosta", "Belén Molina", "Carla Peralta", "Claudio Funes"]),
        (lambda: c.click_row("Claudio Funes", modifiers=["ctrl"]),
         ["Ana Acosta", "Belén Molina", "Carla Peralta"]),
    ]
    for n, (step, expected) in enumerate(steps):
        step()
        wait_for(lambda: c.marked() == expected,
                 lambda: "step %d to mark %r (marked: %r)" % (n, expected, c.marked()))
    d.shot("marked")

    c.toolbar("Mapa")
    wid = d.window(MAPA)
    d.place(wid, 0, 480)
    tree = [t for t in descendants(d.top(MAPA), "tree") if extents(t)[2] > 0][0]
    names = wait_for(lambda: sorted(r[0] for r in table_cells(tree)) or None,
                     "the map window's list")
    check_equal(names, ["Ferretería El Tornillo", "Librería O'Brien", "Papelera Ñandú"],
                "the map window's list")
    d.shot("map")
    wait_for(lambda: d.opened(), "the map page to be opened")

    to = c.mail_recipients()
    check_equal(to, "bmolina@example.com;cperalta@example.com", "Para")
    d.shot("mail")


def preview_keeps_the_marks(d):
    """Two contacts marked, the print preview opened from V. Prev. and closed: the marks stay
    the person's, and Mens addresses exactly the marked contacts."""
    c = Contactos(d)
    d.start()
    c.open_list()
    marked = c.mark_rows("Belén Molina", "Carla Peralta")
    c.toolbar("V. Prev.")
    wid = d.window("Vista previa", timeout=20)
    d.place(wid, 0, 0, 1000, 700)
    d.shot("preview")
    d.key("Escape")
    d.gone("Vista previa", back_to=c.list_wid)
    wait_for(lambda: c.marked() == marked,
             lambda: "the marks to stay after the preview (marked: %r)" % c.marked())
    to = c.mail_recipients()
    check_equal(to, "bmolina@example.com;cperalta@example.com", "Para")


def save_key_opens_no_search(d):
    """F2 saves and leaves the keyboard in the code box, where F2 is released: no code-search
    list opens there, and Esc then closes the form as it does with no contact."""
    c = Contactos(d)
    c.start_on_ana()
    c.type_into("Telefono:", "011 4555-1234")
    d.key("F2")
    wait_for(lambda: c.contact(4)[2] == "011 4555-1234", "contact 4 to be saved")
    wait_for(lambda: c.focused_caption() == "Codigo:",
             lambda: "the keyboard in the code box (now in %r)" % c.focused_caption())
    time.sleep(0.5)
    d.shot("saved")
    check(not descendants(d.top(FORM), "list"), "no code-search list over the code box")
    d.key("Escape")
    check(not d.windows("Aviso al operador..."), "no message after Esc")
    d.gone(FORM)


def code_typed_then_left(d):
    """Digits typed into the code box (the code-search list opens after the first), the box
    left with the mouse: the box holds every digit typed, and Grabar speaks of that contact."""
    c = Contactos(d)
    c.start_on_ana()
    c.type_into("Codigo:", "47")
    d.shot("code-typed")
    d.click_on(c.box("Fax:"))
    wait_for(lambda: not descendants(d.top(FORM), "list"), "the code-search list to close")
    check_equal(c.form_text("Codigo:"), "47", "the code box")
    d.key("F2")
    message = c.answer("Aviso al operador...", shot="other-contact")
    check("El codigo 47 es de otro contacto" in message,
          "the refusal names contact 47: %r" % message)
    check_equal(c.form_text("Codigo:"), "4", "the code box back on the loaded contact")


def escape_in_list(d):
    """Esc in the list with an edited contact open: the form asks before its typing is lost;
    kept, it is saved; Esc then ends the program."""
    c = Contactos(d)
    d.start()
    c.open_list()
    c.click_row("Ana Acosta", repeat=2)
    c.open_form()
    wait_for(lambda: c.form_text("Nombre y Apellido:") == "Ana Acosta", "contact 4 to load")
    c.type_into("Telefono:", "011 4777-7777")
    d.xdotool("windowfocus", "--sync", c.list_wid)
    c.click_row("Bruno Herrera")
    d.key("Escape")
    c.answer("Aviso al Operador", "No", shot="escape-asks")
    check(d.running(), "the program still runs")
    check(d.windows(LISTA), "the list still shows")
    d.xdotool("windowfocus", "--sync", d.window(FORM))
    check_equal(c.form_text("Telefono:"), "011 4777-7777", "the typed phone")
    d.key("F2")
    wait_for(lambda: c.contact(4)[2] == "011 4777-7777", "contact 4 to be saved")
    d.xdotool("windowfocus", "--sync", c.list_wid)
    c.click_row("Bruno Herrera")
    d.key("Escape")
    check_equal(d.wait_exit(), 0, "the program's exit code")


def first_contact(d):
    """An empty contact table opens the form alone: the first contact is typed with Enter
    between the boxes and saved."""
    d.execute("DELETE FROM MA_VINCULARI_CUENTAS")
    d.execute("DELETE FROM MA_VINCULARI")
    c = Contactos(d)
    d.start()
    c.open_form()
    check(not d.windows(LISTA), "no list on an empty table")
    d.click_on(c.box("Codigo:"))
    d.type("1")
    d.key("Return")
    wait_for(lambda: c.focused_caption() == "Nombre y Apellido:",
             lambda: "the keyboard in the name box (now in %r)" % c.focused_caption())
    d.shot("first-number")
    for caption, value in [("Nombre y Apellido:", "Primera Persona"),
                           ("Domicilio:", "Calle 1"), ("Localidad:", "Azul")]:
        check_equal(c.focused_caption(), caption, "the box with the keyboard")
        d.type(value)
        d.key("Return")
    d.key("F2")
    wait_for(lambda: c.contact(1), "contact 1 to be saved")
    check_equal(c.contact(1), ("Primera Persona", "Calle 1", None), "contact 1")
    d.shot("first-saved")


def every_page_reachable(d):
    """A database of more contacts than the list's top-N (1000 when TopConsArt is unset): the
    label counts every contact, and the last-page button reaches the last one by name."""
    with d._connect() as db:
        db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1150) "
                   "INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Localidad) "
                   "SELECT 1000 + i, printf('Persona %04d', i), 'Azul' FROM n")
        db.execute("INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido) "
                   "VALUES (3000, 'Zyra Zárate')")
    total = d.query("SELECT COUNT(*) FROM MA_VINCULARI")[0][0]
    check(total > 1000 and not d.query("SELECT 1 FROM TA_CONFIGURACION "
                                       "WHERE Clave = 'TopConsArt'"),
          "more contacts than the top-N")
    c = Contactos(d)
    d.start()
    c.open_list()
    c.set_page_size(500)
    pages = (total + 499) // 500
    wait_for(lambda: c.page_label() == "Página 1 de %d" % pages,
             lambda: "the label to count %d pages (it reads %r)" % (pages, c.page_label()))
    d.shot("first-page")
    c.page_button("next")
    wait_for(lambda: c.page_label() == "Página 2 de %d" % pages,
             lambda: "the next page (the label reads %r)" % c.page_label())
    check(c.rows()[0]["Nombre_y_Apellido"] != "", "rows on page 2")
    c.page_button("last")
    wait_for(lambda: c.page_label() == "Página %d de %d" % (pages, pages),
             lambda: "the last page (the label reads %r)" % c.page_label())
    rows = c.rows()
    check_equal(len(rows), total - 500 * (pages - 1), "the rows of the last page")
    check_equal(rows[-1]["Nombre_y_Apellido"], "Zyra Zárate", "the last contact")
    d.shot("last-page")


def marks_survive_page_fills(d):
    """Two contacts marked, F9: the same two stay marked and no other; a new page size and the
    next page mark nothing the person did not mark, and Mens addresses only marked contacts."""
    c = Contactos(d)
    d.start()
    c.open_list()
    marked = c.mark_rows("Bruno Herrera", "Carla Peralta")
    d.key("F9")
    time.sleep(0.5)
    wait_for(lambda: c.marked() == marked,
             lambda: "the marks to stay after F9 (marked: %r)" % c.marked())
    d.shot("after-refresh")
    c.set_page_size(7)
    wait_for(lambda: c.page_label().endswith(" de 8"),
             lambda: "pages of 7 (the label reads %r)" % c.page_label())
    on_page = [r["Nombre_y_Apellido"] for r in c.rows()]
    wait_for(lambda: c.marked() == [n for n in marked if n in on_page],
             lambda: "only the listed marks to stay (marked: %r)" % c.marked())
    c.page_button("next")
    wait_for(lambda: c.page_label().startswith("Página 2 "), "the second page")
    time.sleep(0.5)
    check_equal(c.marked(), [], "the marks on a page nobody marked")
    d.shot("next-page")
    to = c.mail_recipients()
    check_equal(to, "", "Para")


def tied_order_pages(d):
    """The list ordered by Localidad (many contacts share a town), pages of 7: paging from the
    first page to the last shows every contact exactly once."""
    c = Contactos(d)
    d.start()
    c.open_list()
    c.set_page_size(7)
    wait_for(lambda: c.page_label() == "Página 1 de 8",
             lambda: "pages of 7 (the label reads %r)" % c.page_label())
    d.click_on(table_header(c.grid(), c.column("Localidad")))
    wait_for(lambda: by_town(c), "the page to be ordered by Localidad")
    d.shot("ordered")
    seen = []
    for page in range(1, 9):
        wait_for(lambda: c.page_label() == "Página %d de 8" % page,
                 lambda: "page %d (the label reads %r)" % (page, c.page_label()))
        rows = c.rows()
        seen += [r["Nombre_y_Apellido"] for r in rows]
        if page < 8:
            c.page_button("next")
            wait_for(lambda: c.page_label() != "Página %d de 8" % page,
                     "the page after %d" % page)
    names = sorted(n for (n,) in d.query("SELECT Nombre_y_Apellido FROM MA_VINCULARI"))
    twice = sorted({n for n in seen if seen.count(n) > 1})
    never = sorted(set(names) - set(seen))
    check(not twice and not never,
          "every contact once: shown twice %r, never shown %r" % (twice, never))
    check_equal(sorted(seen), names, "the contacts seen")


def deleted_by_another_copy(d):
    """Two copies of the program on one database: the first edits Ana Acosta, the second
    deletes her; the first's save says she was deleted by another user and creates her again
    only when the person says so."""
    c = Contactos(d)
    c.start_on_ana()
    first = d.program
    c.type_into("Telefono:", "011 4888-0000")
    d.shot("first-typed")

    second, other = second_copy_on_ana(d)
    d.key("F10")
    other.answer("Atención!", "Sí", shot="delete-asked")
    wait_for(lambda: c.contact(4) is None, "contact 4 to be deleted by the second copy")
    d.stop(second)

    d.program = first
    d.xdotool("windowfocus", "--sync", c.form_wid)
    d.key("F2")
    message = c.answer("Aviso al operador...", "No", shot="deleted-asked")
    check("borrado por otro usuario" in message, "the question says so: %r" % message)
    check(c.contact(4) is None, "contact 4 not created again on No")
    check_equal(c.form_text("Telefono:"), "011 4888-0000", "the typed phone, kept")
    d.key("F2")
    c.answer("Aviso al operador...", "Sí")
    wait_for(lambda: c.contact(4), "contact 4 to be created again")
    check_equal(c.contact(4), ("Ana Acosta", "Rivadavia 100", "011 4888-0000"), "contact 4")


# ---- the list's marks and order through a header click and searches ----------------------------

def search_list(c, text):
    """Clicks the list's search box (the one showing its hint), types `text`, presses Enter."""
    boxes = [b for b in descendants(c.d.top(LISTA), "text")
             if text_of(b) == "Ingrese el texto a buscar..."]
    check(boxes, "the list's search box")
    c.d.click_on(boxes[0])
    c.d.type(text)
    c.d.key("Return")


def program_windows(d):
    """The titles of the program's visible windows."""
    app = d.application()
    titles = []
    for i in range(app.get_child_count()):
        w = app.get_child_at_index(i)
        if w is not None and extents(w)[2] > 0:
            titles.append(w.get_name())
    return titles


def names(c):
    return [r["Nombre_y_Apellido"] for r in c.rows()]


def by_town(c):
    """Whether the list shows its rows in town order; the rows are read once, so a refill
    under way is not read half before and half after."""
    towns = [t for (t,) in c.d.query("SELECT DISTINCT Localidad FROM MA_VINCULARI "
                                       "ORDER BY Localidad COLLATE CI_AS")]
    places = [towns.index(r["Localidad"]) for r in c.rows()]
    return places == sorted(places)


def header_click_keeps_the_marks(d):
    """Two contacts marked on the whole list and a click on "Localidad": the same two stay
    marked. Zulema Herrera marked in a search for Herrera and "Localidad" clicked again: she
    alone is marked, and Mens addresses her alone."""
    c = Contactos(d)
    d.start()
    c.open_list()
    # Two contacts the list shows in name order and in town order alike.
    marked = c.mark_rows("Ana Acosta", "Claudio Funes")
    d.click_on(table_header(c.grid(), c.column("Localidad")))
    wait_for(lambda: by_town(c), "the list ordered by Localidad")
    wait_for(lambda: c.marked() == marked,
             lambda: "the marks to stay after the header click (marked: %r)" % c.marked())
    d.shot("whole-list-ordered")

    search_list(c, "Herrera")
    wait_for(lambda: names(c) == ["Zulema Herrera", "Bruno Herrera"],
             lambda: "the two Herreras by town (listed: %r)" % names(c))
    c.click_row("Zulema Herrera")
    wait_for(lambda: c.marked() == ["Zulema Herrera"],
             lambda: "Zulema Herrera marked (marked: %r)" % c.marked())
    d.click_on(table_header(c.grid(), c.column("Localidad")))
    wait_for(lambda: names(c) == ["Bruno Herrera", "Zulema Herrera"],
             lambda: "the Herreras by town, descending (listed: %r)" % names(c))
    time.sleep(0.5)
    check_equal(c.marked(), ["Zulema Herrera"], "the marks after the header click")
    d.shot("search-ordered")
    check_equal(c.mail_recipients(), "zherrera@example.com", "Para")
    d.shot("mail")


def search_finding_nothing_on_a_sorted_list(d):
    """The list ordered by "Localidad", then a search that finds nothing, and two searches of
    which the second finds nothing: no error box, the whole list back in the town order with
    its key column; a double-click opens the contact and Mens addresses the marked one."""
    c = Contactos(d)
    d.start()
    c.open_list()
    d.click_on(table_header(c.grid(), c.column("Localidad")))
    wait_for(lambda: by_town(c), "the list ordered by Localidad")
    ordered = names(c)
    total = d.query("SELECT COUNT(*) FROM MA_VINCULARI")[0][0]
    check_equal(len(ordered), total, "contacts listed")
    for searches in (["Zzyzx"], ["Herrera", "Zzyzx"]):
        for text in searches:
            search_list(c, text)
            time.sleep(0.5)
        wait_for(lambda: names(c) == ordered,
                 lambda: "the whole list back in town order after %r (listed: %r)"
                 % (searches, names(c)[:5]))
        check_equal(program_windows(d), [LISTA], "the program's windows")
        check("idcontacto" in [h.lower() for h in table_headers(c.grid())],
              "the key column listed: %r" % table_headers(c.grid()))
        d.shot("after-" + "-".join(searches))
    c.click_row("Marta Quiroga")
    wait_for(lambda: c.marked() == ["Marta Quiroga"], "Marta Quiroga marked")
    check_equal(c.mail_recipients(), "mquiroga@example.com", "Para")
    d.xdotool("windowfocus", "--sync", c.list_wid)
    c.click_row("Ana Acosta", repeat=2)
    c.open_form()
    wait_for(lambda: c.form_text("Nombre y Apellido:") == "Ana Acosta", "Ana Acosta opened")
    d.shot("opened")


# ---- another copy's change met by QUITAR and Grabar --------------------------------------------

def second_copy_on_ana(d):
    """Starts a second copy of the program and opens Ana Acosta in it by double-click; returns
    the copy and its windows. The desktop's program is then the second copy."""
    second = d.start()
    other = Contactos(d)
    wid = d.window(LISTA, pid=second.pid)
    d.place(wid, 0, 0, 1270, 470)
    other.list_wid = wid
    other.click_row("Ana Acosta", repeat=2)
    other.form_wid = d.window(FORM, pid=second.pid)
    wait_for(lambda: other.form_text("Nombre y Apellido:") == "Ana Acosta",
             "contact 4 in the second copy")
    return second, other


def link_removed_by_another_copy(d):
    """Two copies of the program on one database open Ana Acosta. The second removes her
    account with QUITAR and saves a new phone; the first, where Cargo was typed, removes the
    same account and then saves: both are told that another user changed her, in words, the
    second copy's phone stays, and what the first typed stays in its form until she is opened
    again."""
    c = Contactos(d)
    c.start_on_ana()
    first = d.program
    c.type_into("Cargo", "Compras")

    second, other = second_copy_on_ana(d)
    remove_first_link(d)
    other.answer("Aviso al operador!!!", "Sí")
    links = "SELECT CUENTA FROM MA_VINCULARI_CUENTAS WHERE IDCONTACTO = 4"
    wait_for(lambda: d.query(links) == [], "the second copy to remove the link")
    other.type_into("Telefono:", "011 4999-2222")
    d.key("F2")
    wait_for(lambda: c.contact(4)[2] == "011 4999-2222", "the second copy's phone to be saved")
    d.stop(second)

    d.program = first
    d.xdotool("windowfocus", "--sync", c.form_wid)
    d.shot("first-before-quitar")
    remove_first_link(d)
    c.answer("Aviso al operador!!!", "Sí")
    message = c.answer("Aviso al operador...", shot="quitar-told")
    check("Otro usuario modificó este contacto" in message,
          "QUITAR tells another user's change: %r" % message)
    check("Row cannot" not in message, "no engine message: %r" % message)
    check_equal(c.form_text("Cargo"), "Compras", "the typed Cargo after QUITAR")

    d.xdotool("windowfocus", "--sync", c.form_wid)
    d.key("F2")
    message = c.answer("Aviso al operador...", shot="grabar-told")
    check("Otro usuario modificó este contacto" in message,
          "Grabar tells another user's change: %r" % message)
    check_equal(c.contact(4)[2], "011 4999-2222", "the second copy's phone, kept")
    check_equal(d.query("SELECT Cargo FROM MA_VINCULARI WHERE IdContacto = 4"), [(None,)],
                "the first copy's Cargo, not written over the other's row")
    check_equal(c.form_text("Cargo"), "Compras", "the typed Cargo after Grabar")

    # Opened again from the list, the form shows her as the other copy left her.
    d.xdotool("windowfocus", "--sync", c.list_wid)
    c.click_row("Ana Acosta", repeat=2)
    wait_for(lambda: c.form_text("Telefono:") == "011 4999-2222",
             "the form to show the other copy's phone")
    d.shot("reloaded")


ACCESO = "Control de Acceso"
DEMO_PASSWORD = "demo"   # what a person types; the demo database holds it encoded


def first_sign_in(d):
    """A first run (no connection list yet) started with a wrong password: the error is
    acknowledged, the sign-on dialog shows the user; a wrong password typed there is refused and
    recorded with the user that was tried; the dialog offers what was typed, the right password
    is typed over it, Conectar: the contact list opens and the connection is registered."""
    check(not os.path.exists(os.path.join(d.folder, "BASES.TXT")), "a first run")
    stored = d.query("SELECT Password FROM TA_USUARIOS WHERE Nombre = 'DEMO'")[0][0]
    d.start(d.demo_parameters().replace("@Password=%s;" % stored, "@Password=equivocada;"))
    check_readable(d, d.window("Atencion!"), "the wrong password's message")
    d.shot("wrong-password")
    d.key("Return")

    def dialog():
        d.window(ACCESO)
        return d.top(ACCESO)

    def attempt(text):
        acceso = dialog()
        check_equal(text_of(box_beside(acceso, "Usuario")), "DEMO", "the user offered")
        d.click_on(box_beside(acceso, "Contraseña"))
        d.key("End", "shift+Home")
        d.type(text)
        d.shot("typed-" + text)
        d.press(ACCESO, "Conectar")

    attempt("otra")
    check_readable(d, d.window("Atencion"), "the refusal's message")
    d.shot("refused")
    d.key("Return")
    attempt(DEMO_PASSWORD)
    d.window(LISTA, timeout=20)
    d.shot("signed-in")
    check_equal(d.query("SELECT Usuario FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER LIKE "
                        "'Intento de inicio de sesion fallido%'"),
                [("DEMO",)], "the failed attempts recorded")
    lists = [os.path.join(dirpath, f) for dirpath, _, files in os.walk(d.root)
             for f in files if f.upper() == "BASES.TXT"]
    check(lists, "the connection registered in a BASES.TXT")


# ---- a slow mail followed and stopped -------------------------------------------------------

ENVIO = "Formulario Envio de eMail"


def slow_mail_stopped(d):
    """A mail with a large attachment to a server that reads slowly: the form's percentage
    label moves while it goes; Esc asks whether to stop it, Sí stops it within seconds, the
    notice says nothing went, the register has the row and the server got nothing."""
    import re
    import subprocess
    mail = os.path.join(d.source_dir, "tests", "mail")
    received = os.path.join(d.root, "recibidos")
    os.makedirs(received)
    peer = d._spawn(["/usr/bin/python3", os.path.join(mail, "smtpserver.py"), received, "plain",
                     "demo@example.com", "clave", os.path.join(mail, "localhost-cert.pem"),
                     os.path.join(mail, "localhost-key.pem"), "slow:40000"],
                    d.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    port = peer.stdout.readline().decode().strip()
    check(port.isdigit(), "the mail server's port")
    for key, value in [("email_server", "Otro"), ("email_password", "clave"),
                       ("eMail_OtroServer", "127.0.0.1"), ("email_puerto", port),
                       ("eMail_SSL", "NO")]:
        d.execute("INSERT OR REPLACE INTO TA_CONFIGURACION (Grupo, Clave, Valor) "
                  "VALUES ('DATOS', ?, ?)", key, value)
    attachment = os.path.join(d.root, "planos.bin")
    with open(attachment, "wb") as f:
        f.write(b"p" * 600000)

    c = Contactos(d)
    d.start()
    c.open_list()
    c.mark_rows("Belén Molina")
    check_equal(c.mail_recipients(), "bmolina@example.com", "Para")
    # Whole on the screen, its attachment box included.
    d.place(d.window(ENVIO), 0, 0)
    form = d.top(ENVIO)
    d.click_on(box_beside(form, "Asunto:"))
    d.type("Planos de la obra")
    d.click_on(box_beside(form, "Adjunto:"))
    d.type(attachment)
    d.shot("composed")
    d.key("F2")

    def share():
        for label in descendants(d.top(ENVIO), "label"):
            m = re.match(r"^(\d+)%$", label.get_name() or "")
            if m and 0 < int(m.group(1)) < 100:
                return int(m.group(1))
        return None
    wait_for(share, "the share sent in the form's percentage label")
    d.shot("sending")
    d.key("Escape")
    d.window("Aviso al operador")
    question = message_text(d, "Aviso al operador")
    check("¿Detiene el envío?" in question, "the question to stop: %r" % question)
    d.shot("asked")
    d.press("Aviso al operador", "Sí")
    started = time.monotonic()
    d.window("Envío detenido")
    check(time.monotonic() - started < 5, "the send to stop within seconds")
    d.shot("stopped")
    notice = message_text(d, "Envío detenido")
    check("Se detuvo el envío: el mensaje no se envió" in notice, "the notice: %r" % notice)
    d.key("Return")
    d.gone("Envío detenido")
    rows = d.query("SELECT Status FROM V_MA_EMAILMOV")
    check(len(rows) == 1 and rows[0][0].startswith("Se detuvo el envío"),
          "the register's row: %r" % rows)
    check(not [f for f in os.listdir(received) if f.endswith(".eml")],
          "nothing received by the server")
    check(d.windows(ENVIO), "the send form still open")
    d.shot("after")



def marked_list_longer_than_para(d):
    """Fourteen marked contacts, whose addresses pass the Para box's 150 characters: the box
    keeps the whole addresses that fit, and F2 asks before anything is sent, naming how many
    were left out; No sends and records nothing and leaves the form as it was."""
    c = Contactos(d)
    d.start()
    c.open_list()
    chosen = names(c)[:14]
    c.click_row(chosen[0])
    c.click_row(chosen[-1], modifiers=["shift"])
    wait_for(lambda: c.marked() == chosen, lambda: "%r marked (marked: %r)" % (chosen, c.marked()))
    emails = [r[0] for n in chosen for r in d.query(
        "SELECT email FROM MA_VINCULARI WHERE Nombre_y_Apellido = ? AND TRIM(IFNULL(email, '')) "
        "<> ''", n)]
    check(len(";".join(emails)) > 150, "the marked addresses longer than the Para box")
    para = c.mail_recipients()
    kept = para.split(";")
    check(len(para) <= 150 and kept == emails[:len(kept)],
          "Para to keep the whole first addresses: %r" % para)
    d.place(d.window(ENVIO), 0, 0)
    d.click_on(box_beside(d.top(ENVIO), "Asunto:"))
    d.type("Lista de precios")
    d.key("F2")
    d.window("Aviso al operador")
    text = message_text(d, "Aviso al operador")
    check("quedaron afuera %d direcciones" % (len(emails) - len(kept)) in text,
          "the question to name what was left out: %r" % text)
    d.shot("asked")
    d.press("Aviso al operador", "No")
    d.gone("Aviso al operador")
    check(d.query("SELECT COUNT(*) FROM V_MA_EMAILMOV")[0][0] == 0, "no register row")
    check_equal(text_of(box_beside(d.top(ENVIO), "Para:")), para, "Para after No")
    d.shot("after")


JOURNEYS = {f.__name__: f for f in [open_edit_and_save, new_contact, code_changed_without_enter,
                                     remove_link_after_code_change, marks_map_and_mail,
                                     preview_keeps_the_marks, save_key_opens_no_search,
                                     code_typed_then_left, escape_in_list, first_contact,
                                     first_sign_in, every_page_reachable,
                                     marks_survive_page_fills, tied_order_pages,
                                     deleted_by_another_copy,
                                     slow_mail_stopped, marked_list_longer_than_para,
                                     header_click_keeps_the_marks,
                                     search_finding_nothing_on_a_sorted_list,
                                     link_removed_by_another_copy]}


def main():
    if sys.argv[1:] == ["--list"]:
        print("\n".join(JOURNEYS))
        return
    bin_dir, source_dir, name = sys.argv[1:4]
    with Desktop(bin_dir, source_dir, name) as d:
        JOURNEYS[name](d)
    print("journey %s: passed" % name)


if __name__ == "__main__":
    main()
