#!/usr/bin/env python3
"""Packs the release zip the same way every time: the members in the order given, each
with the one time given (SOURCE_DATE_EPOCH, as UTC), the modes given, and nothing else
of the machine it is packed on (no owner, no access or change time; cmake -E tar
writes those from the files).

    ReleaseZip.py ZIP SOURCE_DATE_EPOCH FOLDER MEMBER...   (MEMBER relative to FOLDER)
"""

import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    output, epoch, folder, members = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    # A zip's times are the local ones of whoever unpacks it: UTC is as good as any and
    # the same for every builder. DOS times start in 1980.
    when = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(output + '.part', 'w') as archive:
        for member in members:
            with open(os.path.join(folder, member), 'rb') as f:
                data = f.read()
            info = zipfile.ZipInfo(member, date_time=when)
            info.create_system = 3
            mode = 0o755 if member.lower().endswith('.exe') else 0o644
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data, compresslevel=9)
    os.replace(output + '.part', output)


if __name__ == '__main__':
    main()
