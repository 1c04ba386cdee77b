"""A private CUPS server for the printing tests: no systemd, nothing under /etc touched.

    server = cups.Server(folder)      # starts cupsd on folder/cups.sock
    server.add_queue("PDFQ", "pdf")  # or "ps"; A4, output into folder/PDFQ.out
    env = server.env()                # CUPS_SERVER for the programs and for Wine
    server.jobs()                     # {id: (title, pages)} of finished jobs
    server.stop()

Run as a script (cups.py FOLDER) it starts a server with both queues and waits, for trying by hand.
"""

import os
import shutil
import subprocess
import sys
import time

import e2e

PPD = {
    "ps": ["-m", "drv:///sample.drv/generic.ppd"],
    "pdf": ["-m", "lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd"],
}


def available():
    return all(shutil.which(t) for t in ("cupsd", "lpadmin", "lpstat"))


class Server:
    def __init__(self, folder):
        self.folder = os.path.abspath(folder)
        self.socket = os.path.join(self.folder, "cups.sock")
        for sub in ("spool", "spool/tmp", "state", "cache", "log", "ppd", "ssl"):
            os.makedirs(os.path.join(self.folder, sub), exist_ok=True)
        os.chmod(os.path.join(self.folder, "spool"), 0o710)
        with open(os.path.join(self.folder, "cupsd.conf"), "w") as f:
            f.write("Listen %s\n" % self.socket)
            f.write("LogLevel warn\nMaxJobs 100\nPreserveJobHistory Yes\nBrowsing No\n"
                    "WebInterface No\nDefaultAuthType None\n"
                    "PageLogFormat %j|%P|%C|%{job-name}\n")
            f.write("<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
            f.write("<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
        with open(os.path.join(self.folder, "cups-files.conf"), "w") as f:
            p = lambda *parts: os.path.join(self.folder, *parts)
            f.write("ServerRoot %s\nRequestRoot %s\nTempDir %s\nStateDir %s\nCacheDir %s\n"
                    % (self.folder, p("spool"), p("spool", "tmp"), p("state"), p("cache")))
            f.write("AccessLog %s\nErrorLog %s\nPageLog %s\nPrintcap %s\n"
                    % (p("log", "access_log"), p("log", "error_log"), p("log", "page_log"),
                       p("printcap")))
            f.write("ServerKeychain %s\nFileDevice Yes\n" % p("ssl"))
            if os.geteuid() != 0:
                f.write("SystemGroup %s\n" % (os.environ.get("USER") or "nogroup"))
        self.proc = e2e.process_tree.start(
            ["cupsd", "-f", "-c", os.path.join(self.folder, "cupsd.conf"),
             "-s", os.path.join(self.folder, "cups-files.conf")],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.folder, "cupsd.stderr"), "w"))
        deadline = time.time() + 10
        while time.time() < deadline:
            if os.path.exists(self.socket) and self._run(["lpstat", "-r"], check=False).returncode == 0:
                return
            if self.proc.poll() is not None:
                break
            time.sleep(0.05)
        self.stop()
        raise RuntimeError("cupsd did not start: " + self.log())

    def env(self, base=None):
        env = dict(base if base is not None else os.environ)
        env["CUPS_SERVER"] = self.socket
        return env

    def _run(self, cmd, check=True):
        return subprocess.run(cmd, env=self.env(), capture_output=True, text=True, check=check,
                              timeout=60)

    def add_queue(self, name, kind, default=False):
        """A queue whose file device is folder/NAME.out, A4 paper."""
        out = self.output(name)
        self._run(["lpadmin", "-p", name, "-E", "-v", "file://" + out, *PPD[kind],
                   "-o", "PageSize=A4"])
        if default:
            self._run(["lpadmin", "-d", name])
        return out

    def output(self, name):
        return os.path.join(self.folder, name + ".out")

    def jobs(self):
        """{job id: (title, pages)} of the jobs the server has finished, from its page log."""
        jobs = {}
        page_log = os.path.join(self.folder, "log", "page_log")
        if os.path.exists(page_log):
            with open(page_log) as f:
                for line in f:
                    job, page, count, title = line.rstrip("\n").split("|", 3)
                    if page == "total":
                        jobs[int(job)] = (title, int(count))
        return jobs

    def wait_idle(self, timeout=60):
        """Waits until no job is pending or processing."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if not self._run(["lpstat", "-W", "not-completed", "-o"], check=False).stdout.strip():
                return True
            time.sleep(0.2)
        return False

    def log(self):
        path = os.path.join(self.folder, "log", "error_log")
        text = open(path).read() if os.path.exists(path) else ""
        err = os.path.join(self.folder, "cupsd.stderr")
        return text[-2000:] + (open(err).read()[-1000:] if os.path.exists(err) else "")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                pass
        e2e.process_tree.end(self.proc)


if __name__ == "__main__":
    server = Server(sys.argv[1])
    server.add_queue("PSQ", "ps", default=True)
    server.add_queue("PDFQ", "pdf")
    print("CUPS_SERVER=%s" % server.socket)
    try:
        server.proc.wait()
    except KeyboardInterrupt:
        server.stop()
