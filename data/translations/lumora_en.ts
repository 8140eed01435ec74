<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="sl_SI">
<context>
    <name>lumora::GreetingTextDialog</name>
    <message>
        <source>Besedilo voščila</source>
        <translation>Greeting text</translation>
    </message>
    <message>
        <source>jezik okna</source>
        <translation>the window&apos;s language</translation>
    </message>
    <message>
        <source>slovensko</source>
        <translation>Slovenian</translation>
    </message>
    <message>
        <source>angleško</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Jezik vrstice:</source>
        <translation>Line language:</translation>
    </message>
    <message>
        <source>Lastno besedilo:</source>
        <translation>Your own text:</translation>
    </message>
    <message>
        <source>{friend} je ime prijatelja, {own} vaše ime, {year} novo leto. Prazno polje: vrstica izbranega jezika. Podpis sledi besedilu; predolga vrstica se pomanjša, da je vsa na sliki. Največ %1 znakov.</source>
        <translation>{friend} is your friend&apos;s name, {own} yours, {year} the new year. An empty field: the line of the chosen language. The signature follows the text; a line too long is set smaller so that all of it is on the picture. At most %1 characters.</translation>
    </message>
</context>
<context>
    <name>lumora::MailSender</name>
    <message>
        <source>Nastavitev pošte ni bilo mogoče shraniti v %1.</source>
        <translation>The mail settings could not be saved in %1.</translation>
    </message>
    <message>
        <source>Geslo za poštni račun</source>
        <translation>Mail account password</translation>
    </message>
    <message>
        <source>Strežnik je zavrnil uporabniško ime ali geslo za %1.
Vpišite geslo znova ali popravite nastavitve pošte (%2).</source>
        <translation>The server refused the user name or password for %1.
Type the password again, or correct the mail settings (%2).</translation>
    </message>
    <message>
        <source>Geslo za %1:</source>
        <translation>Password for %1:</translation>
    </message>
    <message>
        <source>Nastavitve pošte ...</source>
        <translation>Mail Settings...</translation>
    </message>
</context>
<context>
    <name>lumora::MailSettingsDialog</name>
    <message>
        <source>Nastavitve pošte</source>
        <translation>Mail Settings</translation>
    </message>
    <message>
        <source>Pošiljanje:</source>
        <translation>Send:</translation>
    </message>
    <message>
        <source>z mojim poštnim računom (SMTP)</source>
        <translation>with my mail account (SMTP)</translation>
    </message>
    <message>
        <source>z mojim poštnim programom</source>
        <translation>from my mail program</translation>
    </message>
    <message>
        <source>s poštnim sistemom računalnika (sendmail)</source>
        <translation>through this computer&apos;s mail system (sendmail)</translation>
    </message>
    <message>
        <source>Ponudnik:</source>
        <translation>Provider:</translation>
    </message>
    <message>
        <source>drug ali lasten strežnik</source>
        <translation>another or my own server</translation>
    </message>
    <message>
        <source>Strežnik za pošiljanje:</source>
        <translation>Outgoing server:</translation>
    </message>
    <message>
        <source>Vrata:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Šifriranje:</source>
        <translation>Encryption:</translation>
    </message>
    <message>
        <source>STARTTLS (običajno vrata 587)</source>
        <translation>STARTTLS (usually port 587)</translation>
    </message>
    <message>
        <source>TLS (običajno vrata 465)</source>
        <translation>TLS (usually port 465)</translation>
    </message>
    <message>
        <source>brez šifriranja (le za strežnike brez prijave)</source>
        <translation>no encryption (only for servers without a login)</translation>
    </message>
    <message>
        <source>Uporabniško ime:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>Geslo:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>nespremenjeno</source>
        <translation>unchanged</translation>
    </message>
    <message>
        <source>Vaše ime:</source>
        <translation>Your name:</translation>
    </message>
    <message>
        <source>Vaš naslov:</source>
        <translation>Your address:</translation>
    </message>
    <message>
        <source>Dodatno potrdilo overitelja (PEM):</source>
        <translation>Extra CA certificate (PEM):</translation>
    </message>
    <message>
        <source>ni potrebno</source>
        <translation>not needed</translation>
    </message>
    <message>
        <source>Voščilo boste poslali iz okna svojega poštnega programa.</source>
        <translation>You will send the greeting from your mail program&apos;s window.</translation>
    </message>
    <message>
        <source>Brez šifriranja se geslo nikoli ne pošlje: uporabniško ime pustite prazno.</source>
        <translation>Without encryption a password is never sent: leave the user name empty.</translation>
    </message>
    <message>
        <source>Geslo se shrani v shrambo gesel namizja; kjer je ni, ga program vpraša ob pošiljanju.</source>
        <translation>The password is kept in the desktop&apos;s keyring; where there is none, the program asks for it when sending.</translation>
    </message>
    <message>
        <source>Vpišite strežnik za pošiljanje.</source>
        <translation>Enter the outgoing server.</translation>
    </message>
    <message>
        <source>Geslo se ne pošilja po nešifrirani povezavi: izberite STARTTLS ali TLS ali pustite uporabniško ime prazno.</source>
        <translation>A password is never sent over an unencrypted connection: choose STARTTLS or TLS, or leave the user name empty.</translation>
    </message>
    <message>
        <source>Vpišite svoj elektronski naslov, na primer ana@domena.si.</source>
        <translation>Enter your e-mail address, for example ana@example.org.</translation>
    </message>
    <message>
        <source>Kako naj pošljem voščilo?</source>
        <translation>How shall I send the greeting?</translation>
    </message>
    <message>
        <source>To vprašam le enkrat; izbiro lahko spremenite v nastavitvah pošte.</source>
        <translation>I ask this only once; you can change it in the mail settings.</translation>
    </message>
    <message>
        <source>Nastavi moj poštni račun</source>
        <translation>Set Up My Mail Account</translation>
    </message>
    <message>
        <source>Uporabi moj poštni program</source>
        <translation>Use My Mail Program</translation>
    </message>
    <message>
        <source>Poštni sistem računalnika</source>
        <translation>This Computer&apos;s Mail System</translation>
    </message>
    <message>
        <source>Jezik pošte:</source>
        <translation>Mail language:</translation>
    </message>
    <message>
        <source>jezik okna</source>
        <translation>the window&apos;s language</translation>
    </message>
    <message>
        <source>slovenščina</source>
        <translation>Slovenian</translation>
    </message>
    <message>
        <source>angleščina</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Zadeva:</source>
        <translation>Subject:</translation>
    </message>
    <message>
        <source>{name} je ime prijatelja, {own} vaše ime.</source>
        <translation>{name} is the friend&apos;s name, {own} yours.</translation>
    </message>
    <message>
        <source>Zadeva: %1.</source>
        <translation>Subject: %1.</translation>
    </message>
</context>
<context>
    <name>lumora::MainWindow</name>
    <message>
        <source>novo</source>
        <translation>new</translation>
    </message>
    <message>
        <source>poslji voscilo prijatelju</source>
        <translation>send greeting to a friend</translation>
    </message>
    <message>
        <source>shrani na %1</source>
        <translation>save to %1</translation>
    </message>
    <message>
        <source>izhod</source>
        <translation>exit</translation>
    </message>
    <message>
        <source>Voščila ni mogoče narisati: %1.</source>
        <translation>The greeting could not be drawn: %1.</translation>
    </message>
    <message>
        <source>Pomoč</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Shrani kot ...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>Kopiraj sliko</source>
        <translation>Copy Picture</translation>
    </message>
    <message>
        <source>Odpri mapo s slikami</source>
        <translation>Open Pictures Folder</translation>
    </message>
    <message>
        <source>Shrani sliko kot</source>
        <translation>Save Picture As</translation>
    </message>
    <message>
        <source>Slika PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Slika BMP (*.bmp)</source>
        <translation>Windows bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>Slika ni shranjena: ime %1 se ne konča s .png ali .bmp.</source>
        <translation>The picture was not saved: the name %1 does not end in .png or .bmp.</translation>
    </message>
    <message>
        <source>Mape %1 ni bilo mogoče odpreti.</source>
        <translation>The folder %1 could not be opened.</translation>
    </message>
    <message>
        <source>lumora: pomoč</source>
        <translation>lumora: help</translation>
    </message>
    <message>
        <source>Odpri mapo</source>
        <translation>Open folder</translation>
    </message>
    <message>
        <source>Nastavitve pošte ...</source>
        <translation>Mail Settings...</translation>
    </message>
    <message>
        <source>Kartica PDF</source>
        <translation>PDF card</translation>
    </message>
    <message>
        <source>Sporočilo pod sliko</source>
        <translation>Message under the picture</translation>
    </message>
    <message>
        <source>Natisni ...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>Shrani kartico PDF ...</source>
        <translation>Save PDF card...</translation>
    </message>
    <message>
        <source>Slike ni bilo mogoče natisniti.</source>
        <translation>The picture could not be printed.</translation>
    </message>
    <message>
        <source>Shrani kartico PDF</source>
        <translation>Save PDF card</translation>
    </message>
    <message>
        <source>Kartica PDF (*.pdf)</source>
        <translation>PDF card (*.pdf)</translation>
    </message>
    <message>
        <source>Besedilo voščila ...</source>
        <translation>Greeting text...</translation>
    </message>
    <message>
        <source>Drugo voščilo</source>
        <translation>Another picture</translation>
    </message>
    <message>
        <source>Besedila voščila ni bilo mogoče shraniti v %1.</source>
        <translation>The greeting text could not be saved in %1.</translation>
    </message>
    <message>
        <source>lumora naredi novoletno voščilo iz dveh imen.

%1: vpišite ime prijatelja in svoje ime. Ista imena dajo vedno isto sliko; velike in male črke so različne.
%2: sliko pošlje prijatelju po elektronski pošti.
%3: sliko shrani kot bitno sliko BMP.
%4: konča program.

Desni klik na sliko: shrani jo kot PNG ali BMP, kopiraj jo (%5), natisni jo (%8), shrani kartico PDF (A6, sporočilo pod sliko po želji) ali odpri mapo s slikami.
Nastavitve pošte (%6): kako naj program pošilja, vaš poštni račun, jezik in zadeva pošte. Zadeva je privzeto »voscilo« v slovenski pošti in »New Year greeting« v angleški; v zadevi je {name} ime prijatelja, {own} vaše ime.
Sporočilo prijatelju ima lahko več vrstic.

Vrstica voščila je v jeziku okna, dokler v oknu Besedilo voščila ne izberete drugega jezika ali napišete svojega besedila z {friend}, {own} in {year}; lumora-render jo piše slovensko, razen z --greeting-lang en ali --greeting.
Drugo voščilo (%7): druga slika istih imen; »novo« spet začne z njuno prvo sliko.</source>
        <translation>lumora makes a New Year greeting picture from two names.

%1: type your friend&apos;s name and your own. The same names always give the same picture; upper and lower case are different.
%2: sends the picture to your friend by e-mail.
%3: saves the picture as a Windows bitmap.
%4: ends the program.

Right-click the picture: save it as a PNG or a bitmap, copy it (%5), print it (%8), save a PDF card (A6, with your message under the picture if you wish), or open the pictures folder.
Mail settings (%6): how the program sends, your mail account, the mail&apos;s language and subject. The subject is &quot;voscilo&quot; in a Slovenian mail and &quot;New Year greeting&quot; in an English one; in the subject, {name} is your friend&apos;s name and {own} yours.
The message to your friend may have several lines.

The greeting line is in the window&apos;s language until you choose another language in Greeting text, or write your own line with {friend}, {own} and {year}; lumora-render writes it in Slovenian unless given --greeting-lang en or --greeting.
Another picture (%7): another picture of the same names; &quot;new&quot; starts again from their own picture.</translation>
    </message>
    <message>
        <source>Kartice ni bilo mogoče zapisati v %1.</source>
        <translation>The card could not be written to %1.</translation>
    </message>
    <message>
        <source>pošiljam …</source>
        <translation>sending …</translation>
    </message>
    <message>
        <source>Prekliči</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Eno voščilo se že pošilja: počakajte, da odide, ali ga prekličite.</source>
        <translation>A greeting is being sent already: wait for it to leave, or cancel it.</translation>
    </message>
</context>
<context>
    <name>lumora::QtPrompts</name>
    <message>
        <source>VNESI IME PRIJATELJA</source>
        <translation>ENTER YOUR FRIEND&apos;S NAME</translation>
    </message>
    <message>
        <source>VNESI TVOJE IME</source>
        <translation>ENTER YOUR NAME</translation>
    </message>
    <message>
        <source>PROGRAM LOČI VELIKE IN MALE ČRKE (Marija ni enako marija)</source>
        <translation>UPPER AND LOWER CASE ARE DIFFERENT (Marija is not marija)</translation>
    </message>
    <message>
        <source>IME JE PREDOLGO: NAJVEČ 100 ZNAKOV</source>
        <translation>THE NAME IS TOO LONG: 100 CHARACTERS AT MOST</translation>
    </message>
    <message>
        <source>PRIJATELJEV ELEKTRONSKI NASLOV</source>
        <translation>YOUR FRIEND&apos;S E-MAIL ADDRESS</translation>
    </message>
    <message>
        <source>SPOROČILO PRIJATELJU</source>
        <translation>MESSAGE TO YOUR FRIEND</translation>
    </message>
</context>
<context>
    <name>lumora::SendDialog</name>
    <message>
        <source>Pošlji voščilo</source>
        <translation>Send the greeting</translation>
    </message>
    <message>
        <source>Za:</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>Zadeva:</source>
        <translation>Subject:</translation>
    </message>
    <message>
        <source>Sporočilo:</source>
        <translation>Message:</translation>
    </message>
    <message>
        <source>Slika:</source>
        <translation>Picture:</translation>
    </message>
    <message>
        <source>Pošlji</source>
        <translation>Send</translation>
    </message>
</context>
</TS>
