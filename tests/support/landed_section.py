#!/usr/bin/env python3
"""Opens each page given in headless Chromium as a browser does (redirects followed) and prints
where it lands, one line per page: the address and the id of the section at the top of the
view ("-" for none), separated by a blank. With --dom first it prints the document each page
became instead, each followed by a zero byte: one browser for all pages."""
import json
import os
import subprocess
import sys
import tempfile
import time

# What the view shows at its top: the last section heading scrolled to or past the top
# edge, or the one the page has scrolled to its end for.
PROBE = """(() => {
  const ids = [...document.querySelectorAll('[id^="context-"]')];
  const atEnd = scrollY > 0 && scrollY + innerHeight >= document.documentElement.scrollHeight - 1;
  let top = '-';
  for (const e of ids) if (e.getBoundingClientRect().top <= 1) top = e.id;
  if (atEnd && location.hash) {
    const target = document.getElementById(location.hash.slice(1));
    if (target && target.getBoundingClientRect().top >= 0) top = target.id;
  }
  const moving = !!document.querySelector('meta[http-equiv="refresh" i]');
  return JSON.stringify({url: location.href, top: top, ready: document.readyState, moving: moving});
})()"""


def main():
    dom = sys.argv[1:2] == ["--dom"]
    urls = sys.argv[2:] if dom else sys.argv[1:]
    with tempfile.TemporaryDirectory() as profile:
        to_chrome_r, to_chrome_w = os.pipe()
        from_chrome_r, from_chrome_w = os.pipe()

        def child_fds():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        chrome = subprocess.Popen(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
             "--user-data-dir=" + profile, "--window-size=800,300", "about:blank"],
            preexec_fn=child_fds, pass_fds=(3, 4), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        pending = b""
        next_id = [0]

        def call(method, params=None, session=None):
            nonlocal pending
            next_id[0] += 1
            msg = {"id": next_id[0], "method": method, "params": params or {}}
            if session:
                msg["sessionId"] = session
            os.write(to_chrome_w, json.dumps(msg).encode() + b"\0")
            while True:
                while b"\0" not in pending:
                    chunk = os.read(from_chrome_r, 65536)
                    if not chunk:
                        raise SystemExit("chromium ended")
                    pending += chunk
                raw, pending = pending.split(b"\0", 1)
                answer = json.loads(raw)
                if answer.get("id") == next_id[0]:
                    if "error" in answer:
                        raise RuntimeError(str(answer["error"]))
                    return answer["result"]

        try:
            target = call("Target.createTarget", {"url": "about:blank"})["targetId"]
            session = call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
            for url in urls:
                call("Page.navigate", {"url": url}, session)
                # A page that redirects moves on once loaded; wait until a page without a
                # redirect has settled.
                last, stable, deadline = None, 0, time.time() + 60
                while time.time() < deadline and stable < 5:
                    time.sleep(0.2)
                    try:
                        seen = call("Runtime.evaluate", {"expression": PROBE, "returnByValue": True}, session)
                    except RuntimeError:
                        # The page went on to another one while it was asked.
                        stable = 0
                        continue
                    value = seen["result"].get("value")
                    now = json.loads(value) if value else None
                    settled = now and now == last and now["ready"] == "complete" and not now["moving"]
                    stable = stable + 1 if settled else 0
                    last = now
                if dom:
                    html = call("Runtime.evaluate", {"expression": "document.documentElement.outerHTML",
                                                     "returnByValue": True}, session)["result"].get("value", "")
                    sys.stdout.write(html + "\0")
                    sys.stdout.flush()
                else:
                    print(f"{last['url']} {last['top']}" if last else "- -", flush=True)
        finally:
            # Ended as a user's close would: a killed browser leaves its temporary files.
            chrome.terminate()
            try:
                chrome.wait(timeout=60)
            except subprocess.TimeoutExpired:
                chrome.kill()
                chrome.wait()


if __name__ == "__main__":
    main()
