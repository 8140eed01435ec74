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
