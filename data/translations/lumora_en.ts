<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="sl_SI">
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
        <source>lumora naredi novoletno voščilo iz dveh imen.

%1: vpišite ime prijatelja in svoje ime. Ista imena dajo vedno isto sliko; velike in male črke so različne.
%2: sliko pošlje prijatelju po elektronski pošti.
%3: sliko shrani kot bitno sliko BMP.
%4: konča program.

Desni klik na sliko: shrani jo kot PNG ali BMP, kopiraj jo (%5) ali odpri mapo s slikami.</source>
        <translation>lumora makes a New Year greeting picture from two names.

%1: type your friend&apos;s name and your own. The same names always give the same picture; upper and lower case are different.
%2: sends the picture to your friend by e-mail.
%3: saves the picture as a Windows bitmap.
%4: ends the program.

Right-click the picture: save it as a PNG or a bitmap, copy it (%5), or open the pictures folder.</translation>
    </message>
    <message>
        <source>Odpri mapo</source>
        <translation>Open folder</translation>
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
        <source>PRIJATELJEV ELEKTRONSKI NASLOV</source>
        <translation>YOUR FRIEND&apos;S E-MAIL ADDRESS</translation>
    </message>
    <message>
        <source>SPOROČILO PRIJATELJU</source>
        <translation>MESSAGE TO YOUR FRIEND</translation>
    </message>
</context>
</TS>
