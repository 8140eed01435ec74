"""The XDG desktop portal's e-mail interface as a python3-dbusmock template.

ComposeEmail writes what it was given to the file named by the "record"
parameter, as JSON: the address, the subject, the body, and each attachment's
bytes (read from the descriptor the call carries) in hexadecimal.
"""

import dbus

BUS_NAME = "org.freedesktop.portal.Desktop"
MAIN_OBJ = "/org/freedesktop/portal/desktop"
MAIN_IFACE = "org.freedesktop.portal.Email"
SYSTEM_BUS = False

COMPOSE = """
import json, os
options = args[1]
attachments = []
for descriptor in options.get("attachment_fds", []):
    fd = descriptor.take()
    chunks = []
    while True:
        chunk = os.read(fd, 65536)
        if not chunk:
            break
        chunks.append(chunk)
    os.close(fd)
    attachments.append(b"".join(chunks).hex())
with open(%r, "w") as record:
    json.dump({"parent": str(args[0]), "address": str(options.get("address", "")),
               "addresses": [str(a) for a in options.get("addresses", [])],
               "subject": str(options.get("subject", "")), "body": str(options.get("body", "")),
               "attachments": attachments}, record)
ret = dbus.ObjectPath("/org/freedesktop/portal/desktop/request/1_1/lumora")
"""


def load(mock, parameters):
    mock.AddMethod(MAIN_IFACE, "ComposeEmail", "sa{sv}", "o", COMPOSE % parameters["record"])
    mock.AddProperty(MAIN_IFACE, "version", dbus.UInt32(3))
