"""What the asset generators share: proving that committed files are what the recipes make."""
import os
import tempfile


def check_generated(write_all, folder, extensions, tool):
    """Exit status 1 when a committed file of `folder` differs from what `write_all` makes now,
    is missing, or (with one of `extensions`) is made by no recipe; each named on a line."""
    with tempfile.TemporaryDirectory() as tmp:
        write_all(tmp)
        made = sorted(os.listdir(tmp))
        stale = []
        for name in made:
            committed = os.path.join(folder, name)
            with open(os.path.join(tmp, name), "rb") as f:
                fresh = f.read()
            if not os.path.exists(committed):
                stale.append(name)
                continue
            with open(committed, "rb") as f:
                if f.read() != fresh:
                    stale.append(name)
        present = os.listdir(folder) if os.path.isdir(folder) else []
        extra = sorted(n for n in present if n.endswith(extensions) and n not in made)
    for name in stale:
        print("out of date: " + os.path.join(folder, name))
    for name in extra:
        print("no recipe makes: " + os.path.join(folder, name))
    if stale or extra:
        print("run " + tool + " to regenerate")
        return 1
    return 0
