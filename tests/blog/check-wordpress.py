#!/usr/bin/env python3
# Posting to a real WordPress: Debian's WordPress, MariaDB and Apache with mod_php, set up as a throw-away
# site on 127.0.0.1 (tests/blog/wordpress_site.py), started and stopped here. The program's own code posts
# the demonstration's race card and results table as the administrator and as an author, and a race card
# from the real main window (wordpress_site_tests); then each post is read back through the REST API:
#  - it is a draft of the right user, and WordPress kept its body byte for byte, the author's too (whose
#    HTML WordPress filters), with its category and tags;
#  - nothing else was posted: not by the wrong password, not by the author's refused 公開;
#  - published, its page shows, in headless Chromium, a table with the same rows and cell texts as the
#    table file, which on a phone's 360-pixel-wide screen wraps no cell and does not widen the page.
# Pictures of each page at 360 and 1280 pixels are left in the output folder to be looked at.
#
#   tests/blog/check-wordpress.py BUILD_DIR EXAMPLE_TABLE OUTPUT_FOLDER
import html, json, os, re, shutil, subprocess, sys, time
from urllib.parse import urlencode, urlsplit, urlunsplit

here = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # the source tree stays as it is
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, '..', 'browser'))
from chromium_probe import PROBE, Browser, report, shift_jis_page, texts  # noqa: E402
from wordpress_site import WordPressSite  # noqa: E402

build, example, out = sys.argv[1:4]
os.environ['PATH'] += os.pathsep + '/usr/sbin'  # apache2 and mariadbd, for a user whose PATH lacks it
for tool in ['mariadb-install-db', 'mariadbd', 'apache2', 'php']:
    if not shutil.which(tool):
        sys.exit(f'check-wordpress: {tool} is missing (scripts/install-deps installs it)')
if not os.path.isdir('/usr/share/wordpress'):
    sys.exit('check-wordpress: WordPress is missing (scripts/install-deps installs it)')
started = time.monotonic()
shutil.rmtree(out, ignore_errors=True)
tables = os.path.join(out, 'tables')
os.makedirs(tables)
demo = subprocess.run([os.path.join(build, 'harmona_demo'), example, tables], capture_output=True, text=True)
if demo.returncode != 0:
    sys.exit('check-wordpress: the demonstration failed: ' + demo.stderr)

failures = []


def probed(link):
    """The post's page, asked to end with the probe."""
    parts = urlsplit(link)
    return urlunsplit(parts._replace(query=(parts.query + '&' if parts.query else '') + urlencode({'harmona_probe': 1})))


def expect(ok, what):
    if not ok:
        failures.append(what)
    return ok


with WordPressSite() as site, Browser('check-wordpress') as browser:
    site.add_probe(PROBE)
    print(f'check-wordpress: a site at {site.url} in {time.monotonic() - started:.0f} s')
    site_file = os.path.join(out, 'site.json')
    with open(site_file, 'w') as f:
        json.dump({'url': site.url, 'users': site.users}, f)
    report_file = os.path.join(out, 'report.json')
    env = dict(os.environ, HARMONA_WORDPRESS_SITE=site_file, HARMONA_WORDPRESS_TABLES=tables,
               HARMONA_WORDPRESS_REPORT=report_file, QT_QPA_PLATFORM='offscreen')
    posting = subprocess.run([os.path.join(build, 'wordpress_site_tests')], env=env, capture_output=True, text=True,
                             timeout=600)
    if posting.returncode != 0 or not os.path.exists(report_file):
        sys.exit('check-wordpress: posting through the program failed:\n' + posting.stdout[-6000:] + posting.stderr[-2000:])
    made = json.load(open(report_file, encoding='utf-8'))
    posts = made['posts']
    expect(len(posts) == 5, f'five posts expected, the program reported {len(posts)}')
    for message in made['messages']:
        print('check-wordpress: the message shown:\n  ' + message.replace('\n', '\n  '))

    # Nothing but the reported posts: a refused post left nothing behind.
    day = made.get('day') or {}
    expect('id' in day, 'the day\'s post was not reported')
    everything = site.rest('/wp/v2/posts&status=draft,publish,pending,private,future&per_page=100&context=edit')
    reported = sorted([p['id'] for p in posts] + ([day['id']] if 'id' in day else []))
    expect(sorted(p['id'] for p in everything) == reported,
           f'the site holds posts {sorted(p["id"] for p in everything)}, the program made {reported}')
    racing = [c['id'] for c in site.rest('/wp/v2/categories&per_page=100') if c['name'] == '競馬']

    file_rows = {}
    for post in posts:
        label = f'{post["how"]}, {post["role"]}, {os.path.basename(post["file"])} (post {post["id"]})'
        kept = site.rest(f'/wp/v2/posts/{post["id"]}&context=edit')
        expect(kept['status'] == 'draft', f'{label}: status {kept["status"]}, not a draft')
        expect(kept['author'] == site.users[post['role']]['id'], f'{label}: posted as user {kept["author"]}')
        expect(kept['content']['raw'] == post['body'],
               f'{label}: WordPress changed the body:\nsent {post["body"]}\nkept {kept["content"]["raw"]}')
        expect(kept['categories'] == racing, f'{label}: categories {kept["categories"]}')
        if post['how'] == 'poster':
            expect(len(kept['tags']) == 2, f'{label}: tags {kept["tags"]}')
        else:
            expect(kept['title']['raw'] == '窓から特別出走表', f'{label}: title {kept["title"]["raw"]}')

        # The table as a browser shows the file, and as it shows the post's page once published.
        if post['file'] not in file_rows:
            wrapper = os.path.join(out, os.path.basename(post['file']) + '-sjis.html')
            shift_jis_page(post['file'], wrapper)
            file_rows[post['file']] = report(browser.browse(wrapper), 'check-wordpress')['rows']
        site.rest(f'/wp/v2/posts/{post["id"]}', 'administrator', 'POST', {'status': 'publish'})
        link = f'{site.url}/?p={post["id"]}'
        page = report(browser.browse(probed(link)), 'check-wordpress')
        if not expect(page['rows'] is not None, f'{label}: the page at {link} shows no table'):
            continue
        expect(texts(page['rows']) == texts(file_rows[post['file']]),
               f'{label}: the page\'s table differs from the file:\n{texts(page["rows"])}\n{texts(file_rows[post["file"]])}')
        expect([[(c['kind'], c['span']) for c in row] for row in page['rows']] ==
               [[(c['kind'], c['span']) for c in row] for row in file_rows[post['file']]],
               f'{label}: the page\'s rows are not the file\'s headings and spans')
        narrow = report(browser.browse(probed(link), width=360), 'check-wordpress')
        expect(narrow['shown']['visible'] and narrow['shown']['width'] > 100 and narrow['shown']['height'] > 50,
               f'{label}: at 360 px the table is not shown: {narrow["shown"]}')
        expect(not narrow['pageScrollsSideways'], f'{label}: at 360 px the page itself scrolls sideways')
        expect(not narrow['wrapped'], f'{label}: at 360 px these cells wrap: {narrow["wrapped"]}')
        name = f'{post["how"]}-{post["role"]}-{os.path.basename(post["file"])}'
        for width in (360, 1280):
            browser.browse(link, width=width, screenshot=os.path.join(out, f'{name}-{width}.png'))
        print(f'check-wordpress: {label}: a draft kept whole; published, its page shows the file\'s '
              f'{len(page["rows"])} rows, no cell wrapped at 360 px')

    # The day's post as a reader sees it once published: each race under its heading, each results table
    # under its own race's card, and at 360 px a page that does not scroll sideways.
    if 'id' in day:
        site.rest(f'/wp/v2/posts/{day["id"]}', 'administrator', 'POST', {'status': 'publish'})
        link = f'{site.url}/?p={day["id"]}'
        expected = []
        for race in day['races']:
            expected += [('h3', race), ('card', '')] + ([('results', '')] if race in day['withResults'] else [])
        for width in (1280, 360):
            dom = browser.browse(probed(link), width=width)
            shown = [('h3', html.unescape(m.group(1)).strip()) if m.group(2) is None else (m.group(2), '')
                     for m in re.finditer(r'<h3[^>]*>([^<]*)</h3>|id="harmona-(card|results)-', dom)]
            expect(shown == expected, f'the day\'s post at {width} px shows {shown}, not {expected}')
            expect(not report(dom, 'check-wordpress')['pageScrollsSideways'],
                   f'the day\'s post at {width} px scrolls sideways')
            browser.browse(link, width=width, screenshot=os.path.join(out, f'day-{width}.png'))
        print(f'check-wordpress: the day\'s post: {len(day["races"])} races under their headings, the results of '
              f'{len(day["withResults"])} under their cards, at 360 and 1280 px')

if failures:
    sys.exit('check-wordpress:\n' + '\n'.join(failures))
print(f'check-wordpress: all checks passed in {time.monotonic() - started:.0f} s; pictures in {out}')
