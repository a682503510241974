# A throw-away WordPress site on 127.0.0.1, from Debian's packages, for the tests of posting to a blog.
#
# Everything lives in one temporary folder: a MariaDB server of its own (its socket only, no port), a copy
# of Debian's WordPress tree with a configuration of its own, and an Apache of its own with mod_php on a
# free loopback port. Nothing of the machine's own services or of /etc is used or changed, and leaving the
# `with` block stops both servers and removes the folder.
#
# The site has an administrator and an author, each with an application password made by WordPress's own
# PHP functions. Its environment type is `local`, which is what lets WordPress take application passwords
# over plain http. Authors on this site may write drafts but not publish (the author role's publish_posts
# is taken away), so that a refused 公開 can be tried.
import base64, json, os, secrets, shutil, socket, subprocess, tempfile, time, urllib.request

WORDPRESS = '/usr/share/wordpress'
APACHE_MODULES = '/usr/lib/apache2/modules'


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def wait_for(what, ready, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if ready():
            return
        time.sleep(0.2)
    raise SystemExit(f'wordpress-site: {what} did not start within {seconds} s')


class WordPressSite:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix='harmona-wordpress-')
        os.chmod(self.root, 0o755)
        # The servers' temporary files go here, not to the caller's TMPDIR, which the web server's user
        # may not be able to write to: WordPress then found the posts' bodies empty.
        self.tmp = os.path.join(self.root, 'tmp')
        os.mkdir(self.tmp)
        os.chmod(self.tmp, 0o1777)
        self.port = free_port()
        self.url = f'http://127.0.0.1:{self.port}'
        self.processes = []
        self.users = {}  # role -> {'login', 'password', 'application_password', 'id'}
        self.as_root = os.geteuid() == 0

    # -- the database
    def start_database(self):
        data = os.path.join(self.root, 'db')
        self.db_socket = os.path.join(self.root, 'db.sock')
        user = ['--user=root'] if self.as_root else []
        subprocess.run(['mariadb-install-db', '--no-defaults', f'--datadir={data}', '--auth-root-authentication-method=socket',
                        '--skip-test-db'] + user, check=True, capture_output=True)
        log = open(os.path.join(self.root, 'db.log'), 'w')
        self.processes.append(subprocess.Popen(
            ['mariadbd', '--no-defaults', f'--datadir={data}', f'--socket={self.db_socket}', '--skip-networking',
             f'--pid-file={self.root}/db.pid', '--innodb-buffer-pool-size=32M', '--skip-log-bin'] + user,
            stdout=log, stderr=subprocess.STDOUT, start_new_session=True))
        wait_for('MariaDB', lambda: os.path.exists(self.db_socket))
        self.db_password = secrets.token_hex(12)
        sql = ("CREATE DATABASE wordpress CHARACTER SET utf8mb4;"
               f"CREATE USER 'wordpress'@'localhost' IDENTIFIED BY '{self.db_password}';"
               "GRANT ALL ON wordpress.* TO 'wordpress'@'localhost';")
        wait_for('MariaDB', lambda: subprocess.run(['mariadb', '--no-defaults', f'--socket={self.db_socket}', '-uroot',
                                                    '-e', 'SELECT 1'], capture_output=True).returncode == 0)
        subprocess.run(['mariadb', '--no-defaults', f'--socket={self.db_socket}', '-uroot', '-e', sql], check=True)

    # -- the site's files and configuration
    def lay_out_site(self):
        self.docroot = os.path.join(self.root, 'site')
        shutil.copytree(WORDPRESS, self.docroot, symlinks=False, ignore=shutil.ignore_patterns('.htaccess'))
        os.remove(os.path.join(self.docroot, 'wp-config.php'))
        keys = ''.join(f"define('{k}', '{secrets.token_hex(32)}');\n" for k in
                       ['AUTH_KEY', 'SECURE_AUTH_KEY', 'LOGGED_IN_KEY', 'NONCE_KEY', 'AUTH_SALT', 'SECURE_AUTH_SALT',
                        'LOGGED_IN_SALT', 'NONCE_SALT'])
        with open(os.path.join(self.docroot, 'wp-config.php'), 'w') as f:
            f.write(f"""<?php
define('DB_NAME', 'wordpress');
define('DB_USER', 'wordpress');
define('DB_PASSWORD', '{self.db_password}');
define('DB_HOST', 'localhost:{self.db_socket}');
define('DB_CHARSET', 'utf8mb4');
define('DB_COLLATE', '');
{keys}
define('WP_HOME', '{self.url}');
define('WP_SITEURL', '{self.url}');
define('WP_CONTENT_DIR', __DIR__ . '/wp-content');
define('WP_ENVIRONMENT_TYPE', 'local');
define('AUTOMATIC_UPDATER_DISABLED', true);
define('WP_HTTP_BLOCK_EXTERNAL', true);
define('DISABLE_WP_CRON', true);
$table_prefix = 'wp_';
if (!defined('ABSPATH')) define('ABSPATH', __DIR__ . '/');
require_once ABSPATH . 'wp-settings.php';
""")

    # -- Apache with mod_php, on the loopback port
    def start_web_server(self):
        conf = os.path.join(self.root, 'apache.conf')
        run_as = 'User www-data\nGroup www-data\n' if self.as_root else ''
        with open(conf, 'w') as f:
            f.write(f"""ServerRoot {self.root}
ServerName 127.0.0.1
Listen 127.0.0.1:{self.port}
PidFile {self.root}/apache.pid
ErrorLog {self.root}/apache-error.log
Mutex file:{self.root}
DefaultRuntimeDir {self.root}
{run_as}LoadModule mpm_prefork_module {APACHE_MODULES}/mod_mpm_prefork.so
LoadModule authz_core_module {APACHE_MODULES}/mod_authz_core.so
LoadModule dir_module {APACHE_MODULES}/mod_dir.so
LoadModule mime_module {APACHE_MODULES}/mod_mime.so
LoadModule php_module {APACHE_MODULES}/libphp8.2.so
StartServers 2
MinSpareServers 1
MaxSpareServers 4
TypesConfig /etc/mime.types
DocumentRoot {self.docroot}
DirectoryIndex index.php
<Directory {self.docroot}>
  Require all granted
</Directory>
<FilesMatch \\.php$>
  SetHandler application/x-httpd-php
</FilesMatch>
""")
        env = dict(os.environ, APACHE_RUN_DIR=self.root, APACHE_LOCK_DIR=self.root, APACHE_LOG_DIR=self.root,
                   TMPDIR=self.tmp)
        self.processes.append(subprocess.Popen(['apache2', '-f', conf, '-DFOREGROUND'], env=env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT,
                                               start_new_session=True))  # it signals its whole group on stopping

        def answers():
            try:
                urllib.request.urlopen(self.url + '/wp-includes/images/blank.gif', timeout=2)
                return True
            except Exception:
                return False
        wait_for('Apache', answers)

    # -- WordPress itself, through its own PHP functions
    def php(self, code):
        script = os.path.join(self.root, 'setup.php')
        with open(script, 'w') as f:
            f.write("<?php\n$_SERVER['HTTP_HOST'] = '127.0.0.1:%d';\n$_SERVER['REQUEST_URI'] = '/';\n"
                    "define('WP_INSTALLING', true);\nrequire '%s/wp-load.php';\n%s\n" % (self.port, self.docroot, code))
        done = subprocess.run(['php', script], capture_output=True, text=True)
        if done.returncode != 0:
            raise SystemExit('wordpress-site: PHP failed:\n' + done.stdout + done.stderr)
        return done.stdout

    def install(self):
        self.users = {'administrator': {'login': 'kanrisha', 'password': secrets.token_hex(10)},
                      'author': {'login': 'kisha', 'password': secrets.token_hex(10)}}
        admin, author = self.users['administrator'], self.users['author']
        out = self.php(f"""
require_once ABSPATH . 'wp-admin/includes/upgrade.php';
$installed = wp_install('ハルモナの試験', '{admin['login']}', 'kanrisha@example.invalid', false, '', '{admin['password']}');
$author_id = wp_insert_user(['user_login' => '{author['login']}', 'user_pass' => '{author['password']}',
                             'user_email' => 'kisha@example.invalid', 'role' => 'author']);
if (is_wp_error($author_id)) {{ fwrite(STDERR, $author_id->get_error_message()); exit(1); }}
get_role('author')->remove_cap('publish_posts');
wp_delete_post(1, true);  // the sample post: the site holds only what the tests post
wp_insert_term('競馬', 'category');
$out = [];
foreach (['administrator' => $installed['user_id'], 'author' => $author_id] as $role => $id) {{
    $made = WP_Application_Passwords::create_new_application_password($id, ['name' => 'ハルモナ']);
    if (is_wp_error($made)) {{ fwrite(STDERR, $made->get_error_message()); exit(1); }}
    $out[$role] = ['id' => $id, 'application_password' => $made[0]];
}}
echo json_encode($out);
""")
        for role, made in json.loads(out).items():
            self.users[role].update(made)

    def __enter__(self):
        try:
            self.start_database()
            self.lay_out_site()
            if self.as_root:
                shutil.chown(self.root, 'root', 'www-data')
            self.start_web_server()
            self.install()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for p in reversed(self.processes):
            p.terminate()
        for p in reversed(self.processes):
            try:
                p.wait(timeout=30)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        if os.environ.get('HARMONA_KEEP_SITE'):
            print('wordpress-site: kept in ' + self.root)
        else:
            shutil.rmtree(self.root, ignore_errors=True)
        return False

    # -- what the tests add to the site
    def add_probe(self, probe_html):
        """With ?harmona_probe=1 each page ends with `probe_html`, then its report of the post's table. The
        site's pages are kept from reaching other hosts: no emoji script, no hints to preconnect. A post's
        page is asked for as ?p=ID, never sent on to its permalink."""
        plugins = os.path.join(self.docroot, 'wp-content', 'mu-plugins')
        os.makedirs(plugins, exist_ok=True)
        with open(os.path.join(plugins, 'probe.html'), 'w', encoding='utf-8') as f:
            f.write(probe_html + '<script>report(document.querySelector('
                    '".wp-block-post-content table, .entry-content table"))</script>')
        with open(os.path.join(plugins, 'harmona-probe.php'), 'w') as f:
            f.write("""<?php
remove_action('wp_head', 'print_emoji_detection_script', 7);
remove_action('wp_print_styles', 'print_emoji_styles');
add_filter('wp_resource_hints', function () { return []; });
remove_action('template_redirect', 'redirect_canonical');  // ?p=ID stays the page asked for
add_action('wp_footer', function () {
    if (isset($_GET['harmona_probe'])) readfile(__DIR__ . '/probe.html');
}, 1000);
""")

    # -- reading back through the REST API, as a user
    def rest(self, route, role='administrator', method='GET', body=None):
        user = self.users[role]
        request = urllib.request.Request(f'{self.url}/?rest_route={route}', method=method,
                                         data=json.dumps(body).encode() if body is not None else None)
        token = base64.b64encode(f"{user['login']}:{user['application_password']}".encode()).decode()
        request.add_header('Authorization', 'Basic ' + token)
        if body is not None:
            request.add_header('Content-Type', 'application/json')
        with urllib.request.urlopen(request, timeout=30) as reply:
            return json.loads(reply.read())


if __name__ == '__main__':
    # By hand: a site that stays until Enter is pressed.
    with WordPressSite() as site:
        print(json.dumps({'url': site.url, 'users': site.users}, ensure_ascii=False, indent=1))
        input('Enter stops the site. ')
