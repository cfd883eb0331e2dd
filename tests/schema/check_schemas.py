#!/usr/bin/env python3
"""Checks the schema documents with an independent draft 2020-12 validator.

Usage: check_schemas.py DUMP_PROGRAM SAMPLE_DIR...

DUMP_PROGRAM prints every document as NAME<tab>JSON, one per line. Each must be
a valid draft 2020-12 schema, print its object keys in ascending order, resolve
every $ref inside its own $defs, and reference every entry of $defs.

Every fake-application script (*.json with "connections") and every sample
desktop of its demo mode (*.json with "replies", one reply per method) under
the SAMPLE_DIRs may mark a reply line with "result_schema": NAME (the result is one NAME) or
NAME[] (an array of them), and "result_member": KEY when the record stands in
that member of the result ("Response" alone checks only the reply line). Such a
reply must validate against the Response
document and its result against the named document, formats included.
"""

import json
import pathlib
import subprocess
import sys

from jsonschema import Draft202012Validator

failures = []


def fail(message):
    failures.append(message)


def sorted_pairs(pairs):
    keys = [k for k, _ in pairs]
    if keys != sorted(keys, key=lambda k: k.encode("utf-8")):
        fail(f"keys not in ascending order: {keys}")
    return dict(pairs)


def walk(value, visit):
    visit(value)
    if isinstance(value, dict):
        for v in value.values():
            walk(v, visit)
    elif isinstance(value, list):
        for v in value:
            walk(v, visit)


def check_document(name, doc):
    Draft202012Validator.check_schema(doc)
    if doc.get("title") != name:
        fail(f"{name}: title is {doc.get('title')!r}")
    if doc.get("$schema") != "https://json-schema.org/draft/2020-12/schema":
        fail(f"{name}: $schema is {doc.get('$schema')!r}")
    defs = doc.get("$defs", {})
    if "$defs" in doc and not defs:
        fail(f"{name}: empty $defs")
    if name in defs:
        fail(f"{name}: the document's own type stands in $defs")
    referenced = set()

    def visit(v):
        if isinstance(v, dict) and "$ref" in v:
            ref = v["$ref"]
            prefix = "#/$defs/"
            if not ref.startswith(prefix) or ref[len(prefix):] not in defs:
                fail(f"{name}: unresolved $ref {ref}")
            else:
                referenced.add(ref[len(prefix):])

    walk(doc, visit)
    for d in defs:
        if d not in referenced:
            fail(f"{name}: $defs entry {d} is never referenced")


def reply_items(script):
    for step in script.get("connections", []):
        if isinstance(step, dict):
            for item in step.get("send", []):
                if isinstance(item, dict) and "result_schema" in item:
                    yield item
    replies = script.get("replies", {})
    if isinstance(replies, dict):
        for item in replies.values():
            if isinstance(item, dict) and "result_schema" in item:
                yield item


def validator(doc):
    return Draft202012Validator(doc, format_checker=Draft202012Validator.FORMAT_CHECKER)


def check_replies(docs, dirs):
    response = validator(docs["Response"])
    checked = 0
    for d in dirs:
        root = pathlib.Path(d)
        if not root.is_dir():
            continue
        for path in sorted(root.rglob("*.json")):
            try:
                script = json.loads(path.read_text(encoding="utf-8"))
            except ValueError:
                continue
            if not isinstance(script, dict):
                continue
            for item in reply_items(script):
                where = f"{path.name}: {item['result_schema']}"
                reply = item.get("json")
                for e in response.iter_errors(reply):
                    fail(f"{where}: reply: {e.message}")
                name = item["result_schema"]
                if name == "Response":
                    checked += 1
                    continue
                many = name.endswith("[]")
                name = name[:-2] if many else name
                if name not in docs:
                    fail(f"{where}: no document {name}")
                    continue
                v = validator(docs[name])
                result = reply.get("result") if isinstance(reply, dict) else None
                if "result_member" in item:
                    result = result.get(item["result_member"]) if isinstance(result, dict) else None
                values = result if many else [result]
                if many and not isinstance(result, list):
                    fail(f"{where}: result is not an array")
                    continue
                for value in values:
                    for e in v.iter_errors(value):
                        fail(f"{where}: {list(e.absolute_path)}: {e.message}")
                checked += 1
    return checked


def main():
    dump, dirs = sys.argv[1], sys.argv[2:]
    out = subprocess.run([dump], check=True, capture_output=True).stdout.decode("utf-8")
    docs = {}
    for line in out.splitlines():
        name, text = line.split("\t", 1)
        docs[name] = json.loads(text, object_pairs_hook=sorted_pairs)
    if len(docs) != 19:
        fail(f"expected 19 documents, got {len(docs)}")
    for name, doc in docs.items():
        try:
            check_document(name, doc)
        except Exception as e:  # a meta-schema violation
            fail(f"{name}: {e}")
    checked = check_replies(docs, dirs)
    if checked == 0:
        fail("no sample reply was checked")
    for f in failures:
        print(f, file=sys.stderr)
    print(f"{len(docs)} documents, {checked} sample replies, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
