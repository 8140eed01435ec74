"""A mail taken apart with Python's email module, as a mail program reads it.

mail_parts.py MAIL FOLDER prints JSON: the Message-ID and Date headers, the
structure ("multipart/alternative(text/plain,...)"), and each part that is
not multipart: its type, Content-ID, disposition and file name, its text
(text parts) or the file in FOLDER its decoded bytes were written to.
"""

import email
import email.policy
import json
import os
import sys

with open(sys.argv[1], "rb") as source:
    message = email.message_from_binary_file(source, policy=email.policy.default)
leaves = []


def structure(part):
    if part.is_multipart():
        return part.get_content_type() + "(" + ",".join(structure(p) for p in part.iter_parts()) + ")"
    leaf = {"type": part.get_content_type(), "content_id": part.get("Content-ID", ""),
            "disposition": part.get_content_disposition() or "", "filename": part.get_filename() or ""}
    if part.get_content_maintype() == "text":
        leaf["text"] = part.get_content()
    else:
        leaf["file"] = os.path.join(sys.argv[2], "part%d" % len(leaves))
        with open(leaf["file"], "wb") as out:
            out.write(part.get_content())
    leaves.append(leaf)
    return part.get_content_type()


shape = structure(message)
json.dump({"message_id": str(message.get("Message-ID", "")), "date": str(message.get("Date", "")),
           "structure": shape, "parts": leaves, "defects": [str(d) for d in message.defects]}, sys.stdout)
