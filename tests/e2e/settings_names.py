"""The moongate destinations of a settings file, as the program reads them, for the end-to-end checks."""


def destinations(ini_path):
    """The names of the MoonGate section, in file order (code page 932): the text after the first "="."""
    names, section = [], None
    with open(ini_path, "rb") as f:
        for raw in f.read().decode("cp932").splitlines():
            line = raw.strip()
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1].lower()
            elif section == "moongate" and "=" in line:
                names.append(line.split("=", 1)[1].strip())
    return names
