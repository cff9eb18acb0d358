#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 with the two headers that make the page cross-origin isolated
(so that the threaded build may use shared memory), and the wasm type browsers insist on.
Usage: serve.py FOLDER [PORT] [--extra DIR]: PORT 0 picks a free one; the address goes to stdout.
--extra DIR is served under /extra/ (the browser test's scripts)."""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def translate_path(self, path):
        extra = self.server.extra
        if extra and path.startswith('/extra/'):
            relative = path[len('/extra/'):].split('?', 1)[0].split('#', 1)[0]
            target = os.path.realpath(os.path.join(extra, relative))
            if target.startswith(os.path.realpath(extra) + os.sep):
                return target
            return os.path.join(extra, 'missing')
        return super().translate_path(path)

    def log_message(self, format, *args):
        if os.environ.get('VELORINE_SERVE_QUIET') != '1':
            super().log_message(format, *args)


def main(argv):
    args = list(argv[1:])
    extra = None
    if '--extra' in args:
        at = args.index('--extra')
        extra = args[at + 1]
        del args[at:at + 2]
    if not args:
        print(__doc__, file=sys.stderr)
        return 2
    folder = args[0]
    port = int(args[1]) if len(args) > 1 else 8080
    handler = functools.partial(Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
    server.extra = extra
    print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
