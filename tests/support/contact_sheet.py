#!/usr/bin/python3
"""Opens a mail merge's contact sheet in headless Chromium and says what a reader sees.

    contact_sheet.py PAGE.html

Prints one JSON object once the page and every picture on it have loaded
(or failed to): the page's language and, for each row of its table, the
row's number, the name and the address shown, the problems marked and the
naturalWidth of its picture (null for a row without one). Exits 77, saying
why, where Chromium, its driver or Selenium is missing.
"""

import json
import os
import sys

CHROMIUM, DRIVER = "/usr/bin/chromium", "/usr/bin/chromedriver"

READ_THE_SHEET = """
const done = arguments[arguments.length - 1];
const loaded = image => image.complete ? null : new Promise(ended => { image.onload = image.onerror = ended; });
Promise.all([...document.images].map(loaded)).then(() => done({
  lang: document.documentElement.lang,
  rows: [...document.querySelectorAll("tbody tr")].map(tr => ({
    row: Number(tr.querySelector("td.row").textContent),
    name: tr.querySelector(".name").textContent,
    address: tr.querySelector(".address").textContent,
    subject: tr.querySelector(".subject").textContent,
    message: tr.querySelector(".message").textContent,
    problems: [...tr.querySelectorAll(".problems li")].map(li => li.textContent),
    picture: tr.querySelector("img") ? tr.querySelector("img").naturalWidth : null,
  })),
}));
"""


def main(page):
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError:
        print("the contact sheet's test needs python3-selenium (scripts/packages.txt)")
        return 77
    if not (os.access(CHROMIUM, os.X_OK) and os.access(DRIVER, os.X_OK)):
        print("the contact sheet's test needs chromium and chromium-driver (scripts/packages.txt)")
        return 77
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service(DRIVER), options=options)
    try:
        driver.set_page_load_timeout(60)
        driver.set_script_timeout(60)
        driver.get("file://" + os.path.abspath(page))
        print(json.dumps(driver.execute_async_script(READ_THE_SHEET)))
    finally:
        driver.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
